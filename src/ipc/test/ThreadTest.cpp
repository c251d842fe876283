#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <memory>
#include <vector>

#include "ThreadTestUtil.h"
#include "ipc/Conditional.h"
#include "ipc/Runnable.h"
#include "ipc/Thread.h"
#include "system/WinAutoHandle.h"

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

// Throws once `go` is signalled, so that the test can open the thread while it still runs.
struct ThrowingRunnable : ipc::Runnable {
    explicit ThrowingRunnable(HANDLE go) : go(go) {}
    void run() override {
        WaitForSingleObject(go, INFINITE);
        throw std::runtime_error("worker failed");
    }
    HANDLE go;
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
    const AutoHandleT go(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(go);
    const ipc::Thread thread = ipc::Thread::start(new ThrowingRunnable(go.get()), true);
    const AutoHandleT handle(OpenThread(SYNCHRONIZE | THREAD_QUERY_INFORMATION, FALSE, thread.getId()));
    ASSERT_TRUE(handle) << "the thread waits for the signal: it still exists";
    SetEvent(go.get());
    thread.join();
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(handle.get(), &code));
    EXPECT_EQ(code, 1u);
}

// Thread ids are reused once a thread is gone. A join must wait for its own thread, never for a
// newer one that happens to carry the same id: here the newer ones block until released, so a
// join that took them for the ended thread would not return.
TEST(Thread, JoinOfAnEndedThreadNeverWaitsForAThreadThatReusesItsId) {
    std::atomic<bool> ended{false};
    ipctest::FunctionRunnable first([&ended] { ended = true; });
    const ipc::Thread thread = ipc::Thread::start(&first, false);
    ASSERT_TRUE(ipctest::eventually([&ended] { return ended.load(); }));
    {
        // Past the end of the thread function; the handle goes before others start, so that the
        // id is free for them.
        const AutoHandleT ending(OpenThread(SYNCHRONIZE, FALSE, thread.getId()));
        if (ending) {
            ASSERT_EQ(WaitForSingleObject(ending.get(), ipctest::kHangGuardMs), static_cast<DWORD>(WAIT_OBJECT_0));
        }
    }

    // Other threads come and go until one gets the first thread's id (Wine hands out a freed
    // id again once a few hundred are free); that one stays until the end of the test.
    const AutoHandleT release(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(release);
    struct Other : ipc::Runnable {
        explicit Other(HANDLE release) : release(release), decided(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
        void run() override {
            WaitForSingleObject(decided.get(), INFINITE);
            if (keep) WaitForSingleObject(release, INFINITE);
        }
        HANDLE release;
        AutoHandleT decided;
        std::atomic<bool> keep{false};
    };
    std::vector<std::unique_ptr<Other>> others;
    ipc::Thread reuser;
    for (int i = 0; i < 2000 && reuser.getId() == ipc::Thread::kNoThread; ++i) {
        others.emplace_back(new Other(release.get()));
        Other& other = *others.back();
        const ipc::Thread started = ipc::Thread::start(&other, false);
        other.keep = started.getId() == thread.getId();
        SetEvent(other.decided.get());
        if (other.keep) reuser = started;
        else started.join();
    }

    const AutoHandleT joined(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    const HANDLE joinedEvent = joined.get();
    ipctest::FunctionRunnable joiner([&thread, joinedEvent] {
        thread.join();
        SetEvent(joinedEvent);
    });
    const ipc::Thread joining = ipc::Thread::start(&joiner, false);
    EXPECT_EQ(WaitForSingleObject(joinedEvent, ipctest::kHangGuardMs), WAIT_OBJECT_0)
        << "the join waits for thread " << reuser.getId() << ", which took the ended thread's id";
    SetEvent(release.get());
    joining.join();
    reuser.join();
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
