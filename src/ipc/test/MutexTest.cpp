#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include "ThreadTestUtil.h"
#include "ipc/Mutex.h"
#include "ipc/Runnable.h"
#include "ipc/Thread.h"

namespace {

// Takes the mutex on another thread; true once it got it, false only when that looks like a hang.
bool freeForOtherThreads(ipc::Mutex& mutex) {
    struct Taker : ipc::Runnable {
        explicit Taker(ipc::Mutex& m) : m(m) {}
        void run() override {
            ipc::Mutex::Lock lock(m);
            taken = true;
        }
        ipc::Mutex& m;
        std::atomic<bool> taken{false};
    } taker(mutex);
    const ipc::Thread thread = ipc::Thread::start(&taker, false);
    const bool taken = ipctest::eventually([&] { return taker.taken.load(); });
    if (!taken) return false;  // leaves the thread waiting; the caller's test fails anyway
    thread.join();
    return true;
}

bool isOpen(HANDLE handle) {
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags) != FALSE;
}

// Whether another thread finds the system mutex taken (it cannot get it at once).
bool takenForOtherThreads(HANDLE handle) {
    std::atomic<DWORD> result{WAIT_FAILED};
    ipctest::FunctionRunnable probe([handle, &result] {
        const DWORD waited = WaitForSingleObject(handle, 0);
        if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) ReleaseMutex(handle);
        result = waited;
    });
    ipc::Thread::start(&probe, false).join();
    return result == WAIT_TIMEOUT;
}

TEST(Mutex, LocksNestOnOneThread) {
    ipc::Mutex mutex;
    {
        ipc::Mutex::Lock outer(mutex);
        {
            ipc::Mutex::Lock inner(mutex);
        }
        // Still held by the outer lock: another thread must wait.
        struct Probe : ipc::Runnable {
            explicit Probe(ipc::Mutex& m) : m(m) {}
            void run() override {
                ipc::Mutex::Lock lock(m);
                taken = true;
            }
            ipc::Mutex& m;
            std::atomic<bool> taken{false};
        } probe(mutex);
        const ipc::Thread thread = ipc::Thread::start(&probe, false);
        EXPECT_TRUE(takenForOtherThreads(mutex.nativeHandle()));
        EXPECT_FALSE(probe.taken);
        {
            ipc::Mutex::Unlock unlock(outer);
            thread.join();  // the probe gets the mutex while it is given up
        }
        EXPECT_TRUE(probe.taken);
    }
    EXPECT_TRUE(freeForOtherThreads(mutex));
}

TEST(Mutex, UnlockOfAnOuterLockIsRefused) {
    ipc::Mutex mutex;
    ipc::Mutex::Lock outer(mutex);
    ipc::Mutex::Lock inner(mutex);
    EXPECT_THROW(ipc::Mutex::Unlock unlock(outer), std::logic_error);  // "&l.state == l.m.state"
}


// The lock that outlives its Mutex must not touch the Mutex again: it keeps the system mutex
// held until it ends, and the outermost such lock releases and closes the handle. The Mutex lives
// in a buffer that is scribbled over once it is destroyed, so a lock that still wrote into it
// would show.
TEST(Mutex, DestroyedUnderALockLeavesTheHandleToTheLock) {
    for (const bool nested : {false, true}) {
        alignas(ipc::Mutex) unsigned char storage[sizeof(ipc::Mutex)];
        ipc::Mutex* mutex = new (storage) ipc::Mutex;
        const HANDLE handle = mutex->nativeHandle();
        {
            ipc::Mutex::Lock outer(*mutex);
            {
                std::unique_ptr<ipc::Mutex::Lock> inner(nested ? new ipc::Mutex::Lock(*mutex) : nullptr);
                mutex->~Mutex();
                std::memset(storage, 0xA5, sizeof(storage));
                EXPECT_TRUE(isOpen(handle)) << "closed under a lock";
                EXPECT_TRUE(takenForOtherThreads(handle)) << "released under a lock";
            }
            EXPECT_TRUE(isOpen(handle)) << "closed by an inner lock, nested " << nested;
            EXPECT_TRUE(takenForOtherThreads(handle)) << "released by an inner lock, nested " << nested;
        }
        EXPECT_FALSE(isOpen(handle)) << "the outermost lock leaves the handle open, nested " << nested;
        EXPECT_EQ(std::count(storage, storage + sizeof(storage), 0xA5), static_cast<std::ptrdiff_t>(sizeof(storage)))
            << "a lock wrote into the destroyed Mutex, nested " << nested;
    }
}

TEST(Mutex, ExcludesOtherThreads) {
    struct Adder : ipc::Runnable {
        Adder(ipc::Mutex& m, long& total) : m(m), total(total) {}
        void run() override {
            for (int i = 0; i < 2000; ++i) {
                ipc::Mutex::Lock lock(m);
                const long seen = total;
                if (i % 100 == 0) Sleep(0);
                total = seen + 1;
            }
        }
        ipc::Mutex& m;
        long& total;
    };
    ipc::Mutex mutex;
    long total = 0;
    Adder a(mutex, total), b(mutex, total), c(mutex, total);
    const ipc::Thread ta = ipc::Thread::start(&a, false);
    const ipc::Thread tb = ipc::Thread::start(&b, false);
    const ipc::Thread tc = ipc::Thread::start(&c, false);
    ta.join();
    tb.join();
    tc.join();
    EXPECT_EQ(total, 6000);
}

}  // namespace
