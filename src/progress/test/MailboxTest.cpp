/*
 * Checks the mailbox through real shared memory, with posts from this process and from a separate
 * poster program. A Consumer runs the mailbox loop on its own thread and moves a RecordingUpdater,
 * while the test body posts, waits for the effect with eventually(), and joins the thread. Tests
 * that create a block take a fresh name, so records of other runs do not reach them.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <string>

#include "RecordingUpdater.h"
#include "base/Tstrings.h"
#include "base/VekError.h"
#include "ipc/Error.h"
#include "ipc/Runnable.h"
#include "ipc/SharedMemoryUnsafe.h"
#include "ipc/Thread.h"
#include "ipc/test/ThreadTestUtil.h"
#include "progress/ClientOperation.h"
#include "progress/OperationMailbox.h"

namespace {

using progress::ChunkTable;
using progress::ClientOperation;
using progress::Operation;
using progress::OperationMailbox;
using progress::OperationSequenceBuilder;
using ipctest::eventually;
using ipctest::kHangGuardMs;
using progresstest::RecordingUpdater;

// Runs the poster program, a process of its own, and returns its exit code.
DWORD runPoster(const std::string& arguments) {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring program(path, length);
    // The poster has to lie in the directory of the test program: the path is kept up to its last
    // separator.
    program = program.substr(0, program.find_last_of(L"\\/") + 1) + L"qrt_mailbox_post.exe";
    std::wstring commandLine = L"\"" + program + L"\" " + tstrings::toUtf16(arguments);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into the command line, so it gets a modifiable buffer.
    if (!CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        ADD_FAILURE() << "cannot start the poster, error " << GetLastError();
        return 0xFFFFFFFFu;
    }
    CloseHandle(process.hThread);
    // Kept when the wait runs out; the poster itself exits with 0, 1 or 2, so the caller can tell
    // the difference.
    DWORD code = 0xFFFFFFFEu;
    if (WaitForSingleObject(process.hProcess, kHangGuardMs) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    return code;
}

std::string uniqueName() { return "qrt-mailbox-test-" + ipc::SharedMemoryUnsafe::createGuid(); }

// The consumer loop of a mailbox on a thread of its own, as the progress dialog's worker runs it.
class Consumer : public ipc::Runnable {
public:
    Consumer(OperationMailbox& mailbox, RecordingUpdater& bar) : mailbox(mailbox), bar(bar) {}
    void run() override {
        mailbox.run(&bar);
        // Reached only when run() returns normally; an exception leaves the flag false.
        ended = true;
    }
    OperationMailbox& mailbox;
    RecordingUpdater& bar;
    std::atomic<bool> ended{false};
};

// A minute for each chunk keeps the timer far from completing one, so chunk changes in a test come
// from its posts.
OperationSequenceBuilder minuteChunks(int count) {
    OperationSequenceBuilder builder;
    builder.table = ChunkTable();
    for (int id = 1; id <= count; ++id) builder.table.set(id, 60000);
    return builder;
}

TEST(OperationMailbox, UsesTheInstallersBlockName) {
    EXPECT_STREQ(OperationMailbox::kName, "VekOperationSequenceSharedMemory");
}

TEST(OperationMailbox, PostsFromAnotherProcessDriveTheProgress) {
    const std::string name = uniqueName();
    OperationMailbox mailbox(name.c_str(), minuteChunks(3));
    RecordingUpdater bar;
    Consumer consumer(mailbox, bar);
    const ipc::Thread thread = ipc::Thread::start(&consumer, false);

    ASSERT_EQ(runPoster(name + " 2"), 0u);
    // The mailbox holds a single record, so the loop must have applied this one before the next
    // post replaces it. Chunk 1 of three equal ones is then done: a third, hence 333.
    ASSERT_TRUE(eventually([&] { return bar.last() >= 333 && bar.last() != RecordingUpdater::kComplete; }));
    ASSERT_EQ(runPoster(name + " 1"), 0u);  // a late start from the engine: ignored
    // Moving to chunk 3 completes chunk 2; completing chunk 3 then leaves none and sets done, so
    // run() returns without a stop().
    ASSERT_EQ(runPoster(name + " 3 2"), 0u);  // stage 3 completed: the end
    ASSERT_TRUE(eventually([&] { return consumer.ended.load(); }));
    thread.join();
    EXPECT_TRUE(bar.completed());
    EXPECT_TRUE(bar.neverWentBack());

    mailbox.stop();
    EXPECT_EQ(mailbox.getBlock().read(), Operation());  // cleared for the next owner
}

TEST(OperationMailbox, StopEndsALoopThatSawNoPost) {
    const std::string name = uniqueName();
    OperationMailbox mailbox(name.c_str(), minuteChunks(2));
    RecordingUpdater bar;
    Consumer consumer(mailbox, bar);
    const ipc::Thread thread = ipc::Thread::start(&consumer, false);
    // Without this wait stop() could come before run() has registered its sequence, and no polling
    // loop would be tested.
    ASSERT_TRUE(eventually([&] { return mailbox.isRunning(); }));
    ipctest::letTimerCallsPass(OperationSequenceBuilder().pollPeriodMs, 3);  // the loop polls a few times
    mailbox.stop();
    // stop() returns once the loop has withdrawn; the consumer's own end follows on its thread.
    EXPECT_FALSE(mailbox.isRunning());
    thread.join();
    EXPECT_TRUE(consumer.ended.load());
    EXPECT_TRUE(bar.snapshot().empty());  // the bar never moved
}

TEST(OperationMailbox, StopBeforeRunEndsTheLoopAtOnce) {
    OperationMailbox mailbox(uniqueName().c_str());
    // Leaves `stopping` set, so run() returns before it registers a sequence; otherwise this
    // thread would poll without end, as nothing is posted.
    mailbox.stop();
    RecordingUpdater bar;
    mailbox.run(&bar);
    EXPECT_FALSE(mailbox.isRunning());
}

TEST(ClientOperation, PostsInThisProcess) {
    const std::string name = uniqueName();
    OperationMailbox mailbox(name.c_str());
    ClientOperation client(name.c_str());
    client.post(5);
    EXPECT_EQ(mailbox.getBlock().read(), Operation(5, Operation::Started));
    client.post(Operation(5, Operation::Completed));
    EXPECT_EQ(mailbox.getBlock().read(), Operation(5, Operation::Completed));
}

TEST(ClientOperation, PosterWithoutOwnerCreatesABlockThatGoesWithIt) {
    const std::string name = uniqueName();
    {
        ClientOperation client(name.c_str());
        client.post(1);
        // The opened block is a temporary, gone at the end of the statement, so the test itself
        // does not keep the block alive.
        EXPECT_EQ(ipc::SharedMemory<Operation>::open(name.c_str())->read(), Operation(1));
    }
    EXPECT_THROW(ipc::SharedMemory<Operation>::open(name.c_str()), VekError<ipc::PlatformError>);
    EXPECT_EQ(runPoster(name + " 4"), 0u);  // another process, no owner: posting still succeeds
}

TEST(ClientOperation, PosterProgramRefusesBadArguments) {
    // In turn: no arguments, no id, id 0, an id that is no number, one argument too many, and an
    // id beyond 32 bits.
    const char* cases[] = {"", "name", "name 0", "name x", "name 1 2 3", "name 99999999999"};
    for (const char* arguments : cases) EXPECT_EQ(runPoster(arguments), 2u) << arguments;
}

}  // namespace
