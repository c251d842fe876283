/*
 * Tests which waiters a Conditional wakes, and how bounded waits end. Most of the tests use
 * Waiters, whose threads each wait once and add their index to `woken`, so the order and number of
 * wake-ups can be read from that list. add() returns only when its thread is waiting, which fixes
 * the order of the waiters before a test notifies them. The remaining tests use a Conditional
 * directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ThreadTestUtil.h"
#include "ipc/Conditional.h"
#include "ipc/Thread.h"

namespace {

using ipctest::eventually;
using ipctest::FunctionRunnable;

// Waiters that each wait once and record, under the conditional, that they were woken.
class Waiters {
public:
    ~Waiters() {
        // Release whoever still waits, so that no thread outlives the test's objects.
        for (;;) {
            {
                ipc::Mutex::Lock lock(conditional);
                // One notify could come before a started thread has reached wait(), so it is
                // repeated until every started waiter has an entry in `woken`.
                if (static_cast<int>(woken.size()) == started) break;
            }
            conditional.notify(false);
            Sleep(5);
        }
        for (const auto& thread : threads) thread.join();
    }

    // Starts waiter `index` and returns once it is registered as waiting.
    void add(int index) {
        ++started;
        threads.push_back(ipc::Thread::start(new FunctionRunnable([this, index] {
                                                 ipc::Mutex::Lock lock(conditional);
                                                 ++waiting;
                                                 // Waits without a loop around a condition, so that
                                                 // each return from wait() leaves an entry and a
                                                 // wake-up too many shows in the list.
                                                 conditional.wait(lock);
                                                 woken.push_back(index);
                                             }),
                                             true));
        // A waiter registers before it gives up the mutex, so once we hold the mutex and see
        // the count, it is on the list.
        ASSERT_TRUE(eventually([&] {
            ipc::Mutex::Lock lock(conditional);
            return waiting == started;
        }));
    }

    std::vector<int> wokenSoFar() {
        ipc::Mutex::Lock lock(conditional);
        return woken;
    }

    ipc::Conditional conditional;

private:
    std::vector<ipc::Thread> threads;
    std::vector<int> woken;
    int waiting = 0;
    // Used by the test's thread only, unlike `woken` and `waiting`, which the waiters change under
    // the conditional.
    int started = 0;
};

TEST(Conditional, NotifyOneWakesTheOldestWaiter) {
    Waiters waiters;
    for (int i = 1; i <= 3; ++i) waiters.add(i);
    for (int round = 1; round <= 3; ++round) {
        waiters.conditional.notify(true);
        ASSERT_TRUE(eventually([&] { return waiters.wokenSoFar().size() == static_cast<size_t>(round); }));
        ipctest::letTimerCallsPass(5, 10);  // nobody else follows
        // In round 1 two waiters are still asleep, and the size must stay 1 although they had time
        // to run.
        EXPECT_EQ(waiters.wokenSoFar().size(), static_cast<size_t>(round));
    }
    EXPECT_EQ(waiters.wokenSoFar(), (std::vector<int>{1, 2, 3}));
}

TEST(Conditional, NotifyAllWakesEveryWaiter) {
    Waiters waiters;
    for (int i = 1; i <= 3; ++i) waiters.add(i);
    waiters.conditional.notify(false);
    ASSERT_TRUE(eventually([&] { return waiters.wokenSoFar().size() == 3u; }));
}

TEST(Conditional, NotifyDoesNotReachLaterWaiters) {
    Waiters waiters;
    waiters.conditional.notify(false);  // nobody waits: nothing happens
    // A notify that finds no waiter must not be stored: the waiter added next has to stay asleep
    // until the last notify.
    waiters.conditional.notify(true);
    waiters.add(1);
    ipctest::letTimerCallsPass(5, 10);
    EXPECT_TRUE(waiters.wokenSoFar().empty());
    waiters.conditional.notify(true);
    ASSERT_TRUE(eventually([&] { return waiters.wokenSoFar().size() == 1u; }));
}

TEST(Conditional, WaitNeedsALockOnItsOwnMutex) {
    ipc::Conditional conditional;
    ipc::Mutex other;
    // Holds `other` and not the conditional's own mutex, so wait() has to refuse the lock.
    ipc::Mutex::Lock lock(other);
    EXPECT_THROW(conditional.wait(lock), std::logic_error);
}

TEST(Conditional, BoundedWaitEndsUnnotifiedAfterItsTimeAndStaysOffTheList) {
    ipc::Conditional conditional;
    ipc::Mutex::Lock lock(conditional);
    const DWORD started = GetTickCount();
    EXPECT_FALSE(conditional.waitFor(lock, 50));
    // Asks for 40 of the 50 ms, to leave room for the coarse steps of the tick count. The unsigned
    // difference stays right when the counter wraps between the two reads.
    EXPECT_GE(GetTickCount() - started, 40u);
    conditional.notify(false);  // the withdrawn waiter is not woken again
}

TEST(Conditional, BoundedWaitEndsWhenNotified) {
    ipc::Conditional conditional;
    bool flag = false;
    ipc::Thread notifier = ipc::Thread::start(new FunctionRunnable([&] {
                                                  Sleep(20);
                                                  ipc::Mutex::Lock lock(conditional);
                                                  // Set under the mutex, so the loop below cannot miss
                                                  // it: if this thread comes first, the loop finds the
                                                  // flag set and does not wait at all.
                                                  flag = true;
                                                  conditional.notify(false);
                                              }),
                                              true);
    {
        ipc::Mutex::Lock lock(conditional);
        while (!flag) ASSERT_TRUE(conditional.waitFor(lock, ipctest::kHangGuardMs));
    }
    notifier.join();
}

}  // namespace
