/*
 * Tests InstallFlag on files in temporary folders, within one process and against a second one.
 * FlagHolderProcess starts the holder program, which sets the flag, signals the ready event and
 * waits for the quit event. A test waits until the flag is held, probes it, and then ends the
 * holder normally or by force to see the flag come free.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>

#include "TestPaths.h"
#include "cache/InstallFlag.h"
#include "system/FileUtils.h"

namespace {

// A second installer process holding the flag at `path`.
class FlagHolderProcess {
public:
    // Waits for the process end only as guards against a hang: a start under Wine on a busy
    // machine can take many seconds.
    static constexpr DWORD kHangGuardMs = 120000;

    explicit FlagHolderProcess(const std::string& path) {
        // The process id keeps the event names of test programs that run at the same time apart.
        const std::wstring tag = std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount());
        const std::wstring readyName = L"qrt-flag-ready-" + tag, quitName = L"qrt-flag-quit-" + tag;
        // Both events are manual-reset and start unsignalled. They must exist before the child
        // starts, because it opens them by name and exits with 3 when one is missing.
        ready_.reset(CreateEventW(nullptr, TRUE, FALSE, readyName.c_str()));
        quit_.reset(CreateEventW(nullptr, TRUE, FALSE, quitName.c_str()));
        std::wstring commandLine = L"\"" + tstrings::toUtf16(hostPath(QRT_FLAG_HOLDER)) + L"\" \"" +
                                   tstrings::toUtf16(path) + L"\" " + readyName + L" " + quitName;
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process{};
        // CreateProcessW may write to the command line, so it gets the string's own buffer.
        if (CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                           &process)) {
            process_.reset(process.hProcess);
            CloseHandle(process.hThread);
        }
    }
    ~FlagHolderProcess() {
        // After a failed start there is nothing to wait for; after end() or kill() the process is
        // gone and the wait returns at once.
        if (process_) {
            SetEvent(quit_.get());
            WaitForSingleObject(process_.get(), kHangGuardMs);
        }
    }

    bool waitUntilHolding() const {
        // Waiting on the process as well notices a holder that exits early, for example with 2
        // when it cannot set the flag. Only index 0, the ready event, gives WAIT_OBJECT_0; an exit
        // alone gives WAIT_OBJECT_0 + 1.
        const HANDLE handles[] = {ready_.get(), process_.get()};
        return process_ && WaitForMultipleObjects(2, handles, FALSE, kHangGuardMs) == WAIT_OBJECT_0;
    }
    DWORD end() const {
        SetEvent(quit_.get());
        return waitForExit();
    }
    DWORD kill() const {
        // The holder gets no chance to clean up, so the file goes away only because the system
        // closes its handles. Termination may still be under way when the call returns, hence the
        // wait.
        TerminateProcess(process_.get(), 9);
        return waitForExit();
    }

private:
    DWORD waitForExit() const {
        // After a timeout this value comes back, which matches neither the 0 nor the 9 that the
        // tests expect.
        DWORD code = 259;
        if (WaitForSingleObject(process_.get(), kHangGuardMs) == WAIT_OBJECT_0) GetExitCodeProcess(process_.get(), &code);
        return code;
    }

    AutoHandleT ready_, quit_, process_;
};

TEST(InstallFlag, NoFileMeansNoInstallInProgress) {
    TempFolder folder;
    EXPECT_FALSE(InstallFlag(folder.path() + "\\QUOR_INSTALL_FLAG").isInstallInProgress());
}

TEST(InstallFlag, AStaleFileIsDeletedAndIgnored) {
    TempFolder folder;
    const std::string path = folder.path() + "\\QUOR_INSTALL_FLAG";
    std::ofstream(std::filesystem::path(tstrings::toUtf16(path))) << "left behind";
    EXPECT_FALSE(InstallFlag(path).isInstallInProgress());
    EXPECT_FALSE(FileUtils::exists(path));
}

TEST(InstallFlag, IsHeldUntilClosedAndExcludesASecondHolder) {
    TempFolder folder;
    const std::string path = folder.path() + "\\QUOR_INSTALL_FLAG";
    // Two objects on one path behave like two installers, because the file is opened without
    // sharing and each makes its own attempt to open or delete it.
    InstallFlag first(path), second(path);
    ASSERT_TRUE(first.set());
    EXPECT_TRUE(FileUtils::exists(path));
    EXPECT_TRUE(second.isInstallInProgress());
    EXPECT_FALSE(second.set());
    EXPECT_TRUE(FileUtils::exists(path)) << "the failed probe must not remove the holder's file";
    first.close();
    EXPECT_FALSE(FileUtils::exists(path));
    EXPECT_FALSE(second.isInstallInProgress());
    EXPECT_TRUE(second.set());
}

TEST(InstallFlag, AnotherProcessHoldingTheFlagMeansAnInstallInProgress) {
    TempFolder folder;
    const std::string path = folder.path() + "\\QUOR_INSTALL_FLAG";
    FlagHolderProcess holder(path);
    // Without this wait the probe could run before the holder has created the file.
    ASSERT_TRUE(holder.waitUntilHolding());
    EXPECT_TRUE(InstallFlag(path).isInstallInProgress());
    EXPECT_TRUE(InstallFlag(path).isInstallInProgress()) << "probing twice must not take the flag away";
    EXPECT_FALSE(InstallFlag(path).set());
    EXPECT_EQ(holder.end(), 0u);
    EXPECT_FALSE(InstallFlag(path).isInstallInProgress());
    EXPECT_FALSE(FileUtils::exists(path));
}

TEST(InstallFlag, AHolderThatDiesReleasesTheFlag) {
    TempFolder folder;
    const std::string path = folder.path() + "\\QUOR_INSTALL_FLAG";
    FlagHolderProcess holder(path);
    ASSERT_TRUE(holder.waitUntilHolding());
    EXPECT_EQ(holder.kill(), 9u);
    EXPECT_FALSE(InstallFlag(path).isInstallInProgress());
    EXPECT_TRUE(InstallFlag(path).set());
}

TEST(InstallFlag, AFolderThatCannotHoldTheFileFailsTheSet) {
    TempFolder folder;
    // Neither call creates the missing folder: set() fails on it, and the probe takes it as no
    // install.
    InstallFlag flag(folder.path() + "\\missing\\QUOR_INSTALL_FLAG");
    EXPECT_FALSE(flag.set());
    EXPECT_FALSE(flag.isSet());
    EXPECT_FALSE(flag.isInstallInProgress());
}

}  // namespace
