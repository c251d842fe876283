/*
 * Runs Executor against real processes and checks the command line it builds, the codes it
 * returns, the lines it logs and the messages it pumps while waiting. Tests that need a running
 * program make a StandinCopy, set its exit code or hold it first, launch it through Executor and
 * then read what it recorded. A LogTail sees only what is logged after its construction, so where
 * it is made in a test decides which launches its checks cover.
 */
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LogTail.h"
#include "Standins.h"
#include "system/Executor.h"

namespace {

using ::testing::HasSubstr;

struct CommandLineCase {
    const char* path;
    const char* arguments;
    const char* commandLine;
};

class ExecutorCommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(ExecutorCommandLine, QuotesThePathOnce) {
    const CommandLineCase& c = GetParam();
    EXPECT_EQ(Executor(c.path, c.arguments).commandLine(), c.commandLine);
}

// The path loses outer blanks and quotes and then gets one pair of quotes. Arguments that already
// begin with the path, quoted or bare, do not repeat it: "C:\app.exe -x" gives one quoted path and
// "-x". A path further along, as in "-x C:\app.exe", is an ordinary argument and stays. Blanks
// around the arguments go, but the two between /a and /b are kept.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ExecutorCommandLine,
    ::testing::Values(
        CommandLineCase{"  \"C:\\Program Files\\app.exe\"\t", "/q", "\"C:\\Program Files\\app.exe\" /q"},
        CommandLineCase{"C:\\app.exe", "", "\"C:\\app.exe\""},
        CommandLineCase{"C:\\app.exe", " \t ", "\"C:\\app.exe\""},
        CommandLineCase{"C:\\app.exe", "\"C:\\app.exe\" -x", "\"C:\\app.exe\" -x"},
        CommandLineCase{"C:\\app.exe", "C:\\app.exe -x", "\"C:\\app.exe\" -x"},
        CommandLineCase{"C:\\app.exe", "-x C:\\app.exe", "\"C:\\app.exe\" -x C:\\app.exe"},
        CommandLineCase{"C:\\app.exe", "  /a  /b  ", "\"C:\\app.exe\" /a  /b"}));

TEST(Executor, AnEmptyPathIsRefusedBeforeAnythingStarts) {
    LogTail log;
    // Blanks and quotes are both stripped before the emptiness check, so a quoted nothing counts
    // as empty. The constructor throws, while the static calls below catch the same error, log it
    // under their own name and return 1627.
    EXPECT_THROW(Executor(" \"\" ", "/q"), Executor::ExecutorError);
    EXPECT_EQ(Executor::ExecProcess("", "/q"), 1627u);
    EXPECT_EQ(Executor::ExecProcessWaitForFinish("  ", "/q", true), 1627u);
    EXPECT_EQ(Executor::ExecProcessWithAtlMessageLoop("\"\"", "/q"), 1627u);
    const std::string text = log.text();
    EXPECT_THAT(text, HasSubstr("ERROR: Executor: applicationPath is empty"));
    EXPECT_THAT(text, HasSubstr("ERROR: ExecutorError in Executor::ExecProcess applicationPath is empty"));
    EXPECT_THAT(text, HasSubstr("ERROR: ExecutorError in Executor::ExecProcessWaitForFinish applicationPath is empty"));
    EXPECT_THAT(text,
                HasSubstr("ERROR: ExecutorError in Executor::ExecProcessWithAtlMessageLoop applicationPath is empty"));
}

TEST(Executor, AMissingProgramGivesTheSystemError) {
    LogTail log;
    EXPECT_EQ(Executor::ExecProcessWaitForFinish("C:\\no-such-folder\\missing.exe", "", false),
              static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // The build folder exists and only the file is missing, which gives error 2 instead of the 3
    // for a missing folder above.
    EXPECT_EQ(Executor::ExecProcess(StandinCopy::buildFolder() + "\\missing.exe", ""),
              static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_THAT(log.text(), HasSubstr("ERROR: Executor.exec(): CreateProcess failed with system error 3"));
}

TEST(Executor, WaitsAndReturnsTheExitCode) {
    StandinCopy probe("probe");
    probe.setExitCode(3);
    LogTail log;
    EXPECT_EQ(Executor::ExecProcessWaitForFinish(" \"" + probe.path() + "\" ", "/q", false), 3u);
    EXPECT_EQ(probe.calls(), "\"" + probe.path() + "\" /q\n");
    const std::string text = log.text();
    EXPECT_THAT(text, HasSubstr("INFO: Executor.exec(): \"" + probe.path() + "\" /q"));
    EXPECT_THAT(text, HasSubstr("INFO: Executor.finishExecution(): WaitForSingleObject exited with code 0"));
    EXPECT_THAT(text, HasSubstr("INFO: Executor.finishExecution(): ExitCode = 3"));
    // A non-zero exit code is returned unchanged and also logged as an error, although the wait
    // itself succeeded with 0.
    EXPECT_THAT(text, HasSubstr("ERROR: Executor.finishExecution(): Process execution failed with system error 3"));
}

TEST(Executor, FullExitCodesComeBackWhole) {
    StandinCopy probe("probe");
    // 1603 does not fit in one byte; a code cut to eight bits would come back as 67.
    probe.setExitCode(1603);
    EXPECT_EQ(Executor::ExecProcessWaitForFinish(probe.path(), "", true), 1603u);
    probe.setExitCode(0);
    // Made after the first run, whose exit code 1603 would otherwise put "Process execution" into
    // the text checked below.
    LogTail log;
    EXPECT_EQ(Executor::ExecProcessWaitForFinish(probe.path(), "", true), 0u);
    EXPECT_THAT(log.text(), ::testing::Not(HasSubstr("Process execution")));
}

TEST(Executor, HiddenProgramsAreAskedToHideTheirWindow) {
    StandinCopy probe("probe");
    Executor::ExecProcessWaitForFinish(probe.path(), "", true);
    Executor::ExecProcessWaitForFinish(probe.path(), "", false);
    EXPECT_EQ(probe.startup(), "show=0\nshow=-1\n");  // SW_HIDE, then no wish at all
}

TEST(Executor, AProgramPastTheTimeoutIsTerminated) {
    StandinCopy probe("probe");
    probe.hold();  // never released: the program runs on until it is terminated
    Executor executor(probe.path(), "");
    executor.setWait(true, 300);
    LogTail log;
    EXPECT_EQ(executor.exec(), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_THAT(log.text(), HasSubstr("INFO: Executor.finishExecution(): The timeout is elapsed. Terminating Process."));
    // Termination may still be under way when exec() returns. A process that can still be opened
    // must therefore become signalled within the guard time; one that cannot be opened has already
    // gone.
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, executor.processId());
    if (process) {  // gone, or about to go
        EXPECT_EQ(WaitForSingleObject(process, StandinCopy::kStartGuardMs), WAIT_OBJECT_0);
        CloseHandle(process);
    }
    EXPECT_EQ(probe.calls(), "");  // it never got as far as recording
}

TEST(Executor, WithoutWaitingItReturnsOnceStarted) {
    StandinCopy probe("probe");
    probe.hold();
    probe.setExitCode(7);
    // The 0 means only that the program started; its own exit code, 7, is never seen here. Without
    // the hold, the program might record its call before the next check.
    EXPECT_EQ(Executor::ExecProcess(probe.path(), "--no-wait"), 0u);
    EXPECT_EQ(probe.calls(), "");  // still held
    probe.release();
    EXPECT_THAT(probe.waitForCalls(), HasSubstr("--no-wait"));
}

// The messages that reached a window while the executor waited; the second lets the program go.
struct Counted {
    // A reference, so the StandinCopy must outlive every message that can still reach the window.
    const StandinCopy& program;
    int count = 0;
};

// The Counted pointer comes from the window's user data, which has to be set before the first
// WM_APP arrives. Messages sent during window creation take the default route and never touch it.
LRESULT CALLBACK countingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) {
        auto* counted = reinterpret_cast<Counted*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (++counted->count == 2) counted->program.release();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The program is held until the window procedure has handled two messages, so it can finish
// promptly only if the executor dispatches messages while it waits.
TEST(Executor, PumpingWaitDispatchesTheCallersMessages) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = countingProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"QrtExecutorTestWindow";
    RegisterClassW(&windowClass);
    const HWND window = CreateWindowW(L"QrtExecutorTestWindow", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    StandinCopy probe("probe");
    probe.hold();  // until both messages have been dispatched
    probe.setExitCode(5);
    Counted counted{probe};
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&counted));

    PostMessageW(window, WM_APP, 0, 0);
    PostMessageW(window, WM_APP, 0, 0);
    // WM_QUIT is delivered only once the posted messages are used up, so the pumping loop meets it
    // after both WM_APP messages, while it may still be waiting for the program.
    PostQuitMessage(9);
    MSG seen;
    // A wait that wakes only for new input would sleep on after this peek, with both messages
    // queued and the program still held.
    PeekMessageW(&seen, nullptr, 0, 0, PM_NOREMOVE);  // queued messages already seen must still wake the wait
    EXPECT_EQ(Executor::ExecProcessWithAtlMessageLoop(probe.path(), "pump"), 5u);
    EXPECT_EQ(counted.count, 2);
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));  // handed back, not lost
    EXPECT_EQ(message.wParam, 9u);
    DestroyWindow(window);
}

TEST(Executor, FinishingWithoutAStartedProgramReportsTheError) {
    Executor executor("C:\\no-such-folder\\missing.exe", "");
    EXPECT_FALSE(executor.startExecution());
    LogTail log;
    // With no process to wait for, the result comes from the thread's last error. It is set after
    // LogTail has opened the log, since file calls can change it, and to a known value:
    // ERROR_INVALID_HANDLE is the 6 in the log line.
    SetLastError(ERROR_INVALID_HANDLE);
    EXPECT_EQ(executor.finishExecution(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_THAT(log.text(), HasSubstr("ERROR: Executor.finishExecution() failed with system error 6"));
}

}  // namespace
