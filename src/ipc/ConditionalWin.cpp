#include "Conditional.h"

#include "Assert.h"
#include "Error.h"
#include "ScopedHandle.h"
#include "Wait.h"
#include "base/Logger.h"
#include "base/VekError.h"

namespace ipc {

namespace {

// One waiting thread; lives on that thread's stack. Linked while it waits to be notified.
struct Waiter {
    Waiter* next = nullptr;
    Waiter* previous = nullptr;
    ScopedHandle event;
    unsigned long long ticket = 0;  // order of arrival
};

}  // namespace

class Conditional::Impl {
public:
    explicit Impl(Conditional& owner) : owner(owner) { head.next = head.previous = &head; }

    bool wait(Mutex::Lock& lock, DWORD milliseconds);
    void notify(bool one);

private:
    void append(Waiter& waiter);
    static void unlink(Waiter& waiter);
    void withdraw(Waiter& waiter);

    Conditional& owner;
    Waiter head;  // the list's anchor; its event stays null
    unsigned long long nextTicket = 0;
    Mutex internal;
};

void Conditional::Impl::append(Waiter& waiter) {
    waiter.ticket = nextTicket++;
    waiter.previous = head.previous;
    waiter.next = &head;
    head.previous->next = &waiter;
    head.previous = &waiter;
}

void Conditional::Impl::unlink(Waiter& waiter) {
    waiter.previous->next = waiter.next;
    waiter.next->previous = waiter.previous;
    waiter.next = waiter.previous = nullptr;
}

// Closes the waiter's event and takes it off the list if no notify did that already.
void Conditional::Impl::withdraw(Waiter& waiter) {
    Mutex::Lock guard(internal);
    waiter.event.reset();
    if (waiter.next != nullptr) unlink(waiter);
}

bool Conditional::Impl::wait(Mutex::Lock& lock, DWORD milliseconds) {
    QRT_ASSERT(lock.isOn(owner));
    Waiter waiter;
    waiter.event.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!waiter.event) QRT_THROW_IPC_LAST_ERROR();
    {
        // Registered before the user mutex is given up, so a later notify cannot miss it.
        Mutex::Lock guard(internal);
        append(waiter);
    }
    Mutex::Unlock unlock(lock);
    // Off the list before the user mutex is taken again, also when the wait fails.
    struct Withdrawal {
        Impl& impl;
        Waiter& waiter;
        ~Withdrawal() {
            try {
                impl.withdraw(waiter);
            } catch (const std::exception& e) {
                QRT_LOG_CAUGHT(e);
            } catch (...) {
                QRT_LOG_UNKNOWN_EXCEPTION();
            }
        }
    } withdrawal{*this, waiter};
    const DWORD result = WaitForSingleObject(waiter.event.get(), milliseconds);
    if (result == WAIT_FAILED) QRT_THROW_IPC_LAST_ERROR();
    return result != WAIT_TIMEOUT;
}

void Conditional::Impl::notify(bool one) {
    unsigned long long end;  // waiters that arrive from now on are not woken by this call
    {
        Mutex::Lock guard(internal);
        end = nextTicket;
    }
    for (;;) {
        {
            Mutex::Lock guard(internal);
            Waiter* waiter = head.next;
            if (waiter == &head || waiter->ticket >= end) return;
            QRT_ASSERT(waiter->event);
            if (!SetEvent(waiter->event.get())) QRT_THROW_IPC_LAST_ERROR();
            unlink(*waiter);
        }
        Sleep(0);
        if (one) return;
    }
}

Conditional::Conditional() : impl(new Impl(*this)) {}

Conditional::~Conditional() = default;

void Conditional::wait(Mutex::Lock& lock) {
    QRT_ASSERT(impl);
    impl->wait(lock, INFINITE);
}

bool Conditional::waitFor(Mutex::Lock& lock, unsigned long milliseconds) {
    QRT_ASSERT(impl);
    // INFINITE is reserved for the unbounded wait.
    return impl->wait(lock, milliseconds == INFINITE ? INFINITE - 1 : milliseconds);
}

void Conditional::notify(bool one) {
    QRT_ASSERT(impl);
    impl->notify(one);
}

}  // namespace ipc
