/*
 * Wraps a recursive system mutex and keeps a linked stack of the locks that hold it, innermost
 * first. Taking a lock pushes its state and ending it pops it, while an unlock pops it for a time
 * and pushes it back. These changes are made while the system mutex is held, which is what guards
 * the stack.
 */
#include "Mutex.h"

#include "Assert.h"
#include "Error.h"
#include "Thread.h"
#include "Wait.h"
#include "base/Logger.h"
#include "base/VekError.h"

namespace ipc {

HANDLE Mutex::create() {
    HANDLE handle = CreateMutexW(nullptr, FALSE, nullptr);
    if (handle == nullptr) QRT_THROW_IPC_LAST_ERROR();
    return handle;
}

void Mutex::destroy(HANDLE handle) {
    if (!CloseHandle(handle)) QRT_THROW_IPC_LAST_ERROR();
}

void Mutex::release(HANDLE handle) {
    if (!ReleaseMutex(handle)) QRT_THROW_IPC_LAST_ERROR();
}

void Mutex::acquire(HANDLE handle) { waitForSingleObject(handle, INFINITE); }

Mutex::Mutex() : impl(create()) {}

Mutex::~Mutex() {
    try {
        if (state == nullptr) {
            destroy(impl);
            return;
        }
        // Locks still hold the mutex: each releases it when it ends, the outermost closes it.
        for (LockState* lock = state; lock != nullptr; lock = lock->previous) lock->word = kOrphaned;
    } catch (const std::exception& e) {
        QRT_LOG_CAUGHT(e);
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
}

Mutex::Lock::Lock(Mutex& mutex) : m(mutex), handle(mutex.impl), state{kHeld, nullptr}, tid(0) {
    tid = Thread::getCurrent().getId();
    QRT_ASSERT_TEXT(tid != 0, "tid = Thread::getCurrent().getId()");
    acquire(handle);
    // Linked only after the acquire. With lock A held, a nested B stores &A.state here and becomes
    // the top; ending B puts &A.state back.
    state.previous = m.state;
    m.state = &state;
}

Mutex::Lock::~Lock() {
    try {
        QRT_ASSERT(Thread::getCurrent().getId() == tid);
        if (state.word == kHeld) {
            QRT_ASSERT(&state == m.state);
            m.state = state.previous;
            release(handle);
        } else if (state.word == kOrphaned) {
            // The Mutex is gone; `m` must not be touched.
            release(handle);
            // With A outermost and B nested, B finds A's state here and only releases; A finds
            // null and closes the handle after its own release.
            if (state.previous == nullptr) destroy(handle);
        } else {
            QRT_ASSERT(0);
        }
    } catch (const std::exception& e) {
        QRT_LOG_CAUGHT(e);
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
}

Mutex::Unlock::Unlock(Lock& lock) : l(lock) {
    QRT_ASSERT(Thread::getCurrent().getId() == l.tid);
    QRT_ASSERT(&l.state == l.m.state);
    // Popped before the release, since another thread may push its own lock once the mutex is
    // free. One release undoes one acquire, so an outer lock on this thread still holds the mutex.
    l.m.state = l.state.previous;
    release(l.handle);
}

Mutex::Unlock::~Unlock() {
    try {
        QRT_ASSERT(Thread::getCurrent().getId() == l.tid);
        acquire(l.handle);
        l.state.previous = l.m.state;
        l.m.state = &l.state;
    } catch (const std::exception& e) {
        QRT_LOG_CAUGHT(e);
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
}

}  // namespace ipc
