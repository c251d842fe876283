#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <memory>

#include "ThreadTestUtil.h"
#include "ipc/Timer.h"

namespace {

using ipctest::eventually;

struct CallCounter : ipc::Timer::Runnable {
    explicit CallCounter(int stopAfter = 0, DWORD busyMs = 0) : stopAfter(stopAfter), busyMs(busyMs) {}
    void run(ipc::Timer& timer) override {
        inCall = true;
        if (busyMs != 0) Sleep(busyMs);
        if (++calls == stopAfter) timer.requestStop();
        inCall = false;
    }
    int stopAfter;
    DWORD busyMs;
    std::atomic<int> calls{0};
    std::atomic<bool> inCall{false};
};

TEST(Timer, FirstCallComesAtOnceThenOnePerPeriod) {
    CallCounter counter;
    {
        // The first call comes before the first sleep, well within one (long) period.
        ipc::Timer timer(&counter, 5000);
        EXPECT_TRUE(eventually([&] { return counter.calls.load() == 1; }, 4000));
    }  // waits for the rest of the period's sleep
    EXPECT_EQ(counter.calls.load(), 1) << "a second call within the first period";
    CallCounter periodic;
    const ULONGLONG started = GetTickCount64();
    {
        ipc::Timer timer(&periodic, 100);
        EXPECT_TRUE(eventually([&] { return periodic.calls.load() >= 3; }));
    }
    const ULONGLONG elapsed = GetTickCount64() - started;
    // One call at once and at most one after each full period of the time the timer lived; a
    // busy machine makes fewer, never more. One more for the tick counter's granularity.
    EXPECT_LE(static_cast<ULONGLONG>(periodic.calls.load()), elapsed / 100 + 2);
}

TEST(Timer, RunnableStopsTheTimerItself) {
    CallCounter counter(3);
    ipc::Timer timer(&counter, 20);
    EXPECT_TRUE(eventually([&] { return timer.isFinished(); }));
    EXPECT_EQ(counter.calls.load(), 3);
    EXPECT_TRUE(timer.isStopRequested());
}

TEST(Timer, DestructorWaitsForTheRunningCall) {
    CallCounter counter(0, 150);
    std::unique_ptr<ipc::Timer> timer(new ipc::Timer(&counter, 10));
    ASSERT_TRUE(eventually([&] { return counter.inCall.load(); }));
    timer.reset();
    EXPECT_FALSE(counter.inCall.load());
    const int calls = counter.calls;
    ipctest::letTimerCallsPass(10, 5);
    EXPECT_EQ(counter.calls.load(), calls);  // no call after the timer is gone
}

TEST(Timer, FailingRunnableStillLetsTheTimerEnd) {
    struct Failing : ipc::Timer::Runnable {
        void run(ipc::Timer&) override { throw std::runtime_error("tick failed"); }
    } failing;
    ipc::Timer timer(&failing, 10);
    EXPECT_TRUE(eventually([&] { return timer.isFinished(); }));
}

}  // namespace
