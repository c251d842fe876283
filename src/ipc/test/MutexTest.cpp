#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <memory>

#include "ipc/Mutex.h"
#include "ipc/Runnable.h"
#include "ipc/Thread.h"

namespace {

// Tries to take the mutex from another thread; true when it was free within the time.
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
    for (int i = 0; i < 100 && !taker.taken; ++i) Sleep(10);
    const bool taken = taker.taken;
    if (!taken) return false;  // leaves the thread waiting; the caller's test fails anyway
    thread.join();
    return true;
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
        Sleep(100);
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

// The lock that outlives its Mutex must not touch the Mutex again: it releases the system mutex
// and the outermost such lock closes the handle. (The handle count that would show the close is
// not reported by Wine, so these runs show a clean end, also with nested locks.)
TEST(Mutex, DestroyedUnderALockLeavesTheHandleToTheLock) {
    for (int round = 0; round < 100; ++round) {
        std::unique_ptr<ipc::Mutex> mutex(new ipc::Mutex);
        ipc::Mutex::Lock outer(*mutex);
        {
            ipc::Mutex::Lock inner(*mutex);
            if (round % 2 == 0) mutex.reset();
        }
        if (mutex) mutex.reset();
    }
    SUCCEED();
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
