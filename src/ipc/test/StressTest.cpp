/*
 * Puts load on Conditional and Timer from many threads at once, to bring out lost wake-ups and
 * calls that come too late. The first test counts items through a producer and consumer exchange,
 * the second starts and destroys short-lived timers while watching their runnables. Both poll with
 * a time limit before they join, so that a stuck thread is reported as a failure and does not
 * block the test in a join.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <memory>
#include <vector>

#include "ThreadTestUtil.h"
#include "ipc/Conditional.h"
#include "ipc/Thread.h"
#include "ipc/Timer.h"

namespace {

using ipctest::eventually;
using ipctest::FunctionRunnable;

// Producers hand single items to consumers through one conditional, each item announced with
// notify(true). A lost wake-up leaves a consumer asleep with an item pending: the run then does not
// finish within its (generous) limit instead of hanging the test.
TEST(Stress, ConditionalLosesNoWakeUp) {
    const int kProducers = 4, kConsumers = 8, kItemsPerProducer = 1500;
    const int kTotal = kProducers * kItemsPerProducer;
    ipc::Conditional conditional;
    // These two and `closing` are read and changed under the conditional while the threads run;
    // the threads hold references to them.
    int pending = 0, consumed = 0;
    bool closing = false;
    std::atomic<int> finishedThreads{0};
    std::vector<ipc::Thread> threads;

    for (int i = 0; i < kConsumers; ++i) {
        threads.push_back(ipc::Thread::start(new FunctionRunnable([&] {
                                                 ipc::Mutex::Lock lock(conditional);
                                                 for (;;) {
                                                     while (pending == 0 && !closing) conditional.wait(lock);
                                                     // Closing alone does not end a consumer: it leaves
                                                     // only when nothing is pending, so items already
                                                     // announced are still taken.
                                                     if (pending == 0) break;
                                                     --pending;
                                                     ++consumed;
                                                 }
                                                 ++finishedThreads;
                                             }),
                                             true));
    }
    for (int i = 0; i < kProducers; ++i) {
        threads.push_back(ipc::Thread::start(new FunctionRunnable([&] {
                                                 for (int n = 0; n < kItemsPerProducer; ++n) {
                                                     ipc::Mutex::Lock lock(conditional);
                                                     ++pending;
                                                     // Wakes one consumer per item. A consumer that is
                                                     // awake may take the item first, so the woken one
                                                     // checks `pending` again before it goes on.
                                                     conditional.notify(true);
                                                 }
                                                 ++finishedThreads;
                                             }),
                                             true));
    }
    const bool allConsumed = eventually([&] {
        ipc::Mutex::Lock lock(conditional);
        return consumed == kTotal;
    }, 120000);
    {
        ipc::Mutex::Lock lock(conditional);
        closing = true;
        // All consumers may be asleep by now, and each must see `closing`; waking just one would
        // leave the others waiting.
        conditional.notify(false);
    }
    ASSERT_TRUE(allConsumed) << "a wake-up was lost";
    ASSERT_TRUE(eventually([&] { return finishedThreads == kProducers + kConsumers; }, 60000));
    for (const auto& thread : threads) thread.join();
    EXPECT_EQ(pending, 0);
}

// Many timers started and destroyed from many threads at once: every destructor returns, and no
// call reaches a runnable after its timer is gone.
TEST(Stress, TimersStartAndStopFromManyThreads) {
    struct Ticks : ipc::Timer::Runnable {
        void run(ipc::Timer&) override {
            // `gone` is set after the timer's destructor has returned, so a call that sees it has
            // come too late.
            if (gone) lateCall = true;
            ++calls;
        }
        std::atomic<int> calls{0};
        std::atomic<bool> gone{false};
        std::atomic<bool> lateCall{false};
    };
    const int kThreads = 12, kRounds = 15;
    std::atomic<int> finished{0};
    std::atomic<int> lateCalls{0};
    std::vector<ipc::Thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // `t` is captured by value because the loop changes it while the threads run.
        threads.push_back(ipc::Thread::start(new FunctionRunnable([&, t] {
                                                 for (int round = 0; round < kRounds; ++round) {
                                                     Ticks ticks;
                                                     {
                                                         // Periods run from 1 to 4 ms and lifetimes from 0 to
                                                         // 9 ms, so that destructors meet the timer thread at
                                                         // different points. For t = 3 and round = 2 the
                                                         // period is 2 ms and the lifetime 3 ms.
                                                         ipc::Timer timer(&ticks, 1 + (t + round) % 4);
                                                         Sleep((t * 7 + round) % 10);
                                                     }
                                                     ticks.gone = true;
                                                     // Longer than the longest period of 4 ms, so a timer
                                                     // thread that was still looping would get to make
                                                     // another call while `ticks` exists.
                                                     Sleep(6);
                                                     if (ticks.lateCall) ++lateCalls;
                                                 }
                                                 ++finished;
                                             }),
                                             true));
    }
    ASSERT_TRUE(eventually([&] { return finished == kThreads; }, 120000)) << "a timer did not stop";
    for (const auto& thread : threads) thread.join();
    EXPECT_EQ(lateCalls.load(), 0);
}

}  // namespace
