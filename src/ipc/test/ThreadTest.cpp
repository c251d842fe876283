#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>

#include "ipc/Conditional.h"
#include "ipc/Runnable.h"
#include "ipc/Thread.h"

namespace {

struct CountingRunnable : ipc::Runnable {
    explicit CountingRunnable(std::atomic<int>* deletions = nullptr) : deletions(deletions) {}
    ~CountingRunnable() override {
        if (deletions != nullptr) ++*deletions;
    }
    void run() override {
        ranOn = GetCurrentThreadId();
        Sleep(50);  // still running when start() returns
        ++runs;
    }
    std::atomic<int>* deletions;
    std::atomic<DWORD> ranOn{0};
    std::atomic<int> runs{0};
};

struct ThrowingRunnable : ipc::Runnable {
    void run() override { throw std::runtime_error("worker failed"); }
};

TEST(Thread, NullRunnableStartsNothing) {
    const ipc::Thread thread = ipc::Thread::start(nullptr, true);
    EXPECT_EQ(thread.getId(), ipc::Thread::kNoThread);
    thread.join();  // no such thread: returns at once
}

TEST(Thread, StartRunsOnANewThreadAndJoinWaitsForIt) {
    CountingRunnable runnable;
    const ipc::Thread thread = ipc::Thread::start(&runnable, false);
    EXPECT_NE(thread, ipc::Thread::getCurrent());
    thread.join();
    EXPECT_EQ(runnable.runs.load(), 1);
    EXPECT_EQ(runnable.ranOn.load(), thread.getId());
    thread.join();  // ended and gone: returns at once
}

TEST(Thread, OwnedRunnableIsDeletedAfterRunUnownedIsNot) {
    std::atomic<int> deletions{0};
    ipc::Thread::start(new CountingRunnable(&deletions), true).join();
    EXPECT_EQ(deletions.load(), 1);

    CountingRunnable kept(&deletions);
    ipc::Thread::start(&kept, false).join();
    EXPECT_EQ(deletions.load(), 1);
    EXPECT_EQ(kept.runs.load(), 1);
}

TEST(Thread, ExceptionFromRunEndsOnlyThatThread) {
    const ipc::Thread thread = ipc::Thread::start(new ThrowingRunnable, true);
    HANDLE handle = OpenThread(SYNCHRONIZE | THREAD_QUERY_INFORMATION, FALSE, thread.getId());
    thread.join();
    if (handle != nullptr) {  // the thread may have ended and gone before the open
        DWORD code = 0;
        EXPECT_TRUE(GetExitCodeThread(handle, &code));
        EXPECT_EQ(code, 1u);
        CloseHandle(handle);
    }
}

TEST(Thread, ManyStartsEachHandOverTheirOwnRunnable) {
    std::atomic<int> deletions{0};
    const int kThreads = 64;
    ipc::Thread threads[kThreads];
    for (auto& thread : threads) thread = ipc::Thread::start(new CountingRunnable(&deletions), true);
    for (const auto& thread : threads) thread.join();
    EXPECT_EQ(deletions.load(), kThreads);
}

}  // namespace
