// Runs in a throw-away prefix: schedules deletions at restart and starts programs through the
// shell as the desktop user.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LogTail.h"
#include "Standins.h"
#include "base/SysError.h"
#include "base/Tstrings.h"
#include "registry/RegKey.h"
#include "system/Executor.h"
#include "system/FileUtils.h"
#include "system/SysInfo.h"
#include "system/WinAutoHandle.h"

namespace {

using ::testing::HasSubstr;

// Returns the registry's list of file operations due at restart as one searchable string. A value
// that cannot be read yields an empty string, since it is normally absent when nothing is
// scheduled.
std::string pendingDeletions() {
    const RegKey session =
        RegKey::open(RegKey::hklm(), "SYSTEM\\CurrentControlSet\\Control\\Session Manager");
    RegKey::Value value;
    try {
        value = session.queryValue("PendingFileRenameOperations");
    } catch (const std::exception&) {
        return std::string();
    }
    // The data is raw bytes, so its size is halved to count two-byte characters. The copy is
    // skipped for an empty value, which has no first character to write to.
    std::wstring text(value.data.size() / sizeof(wchar_t), L'\0');
    if (!text.empty()) memcpy(&text[0], value.data.data(), text.size() * sizeof(wchar_t));
    // The list separates its entries with null characters; replacing them keeps all entries within
    // one text.
    for (wchar_t& c : text)
        if (c == L'\0') c = L'|';
    return tstrings::toUtf8(text);
}

TEST(DeleteOnReboot, AFileInUseIsScheduledForRestart) {
    const std::string path = FileUtils::createTempFile(SysInfo::getTempDir(), "qrt-busy", "tmp");
    // Sharing nothing makes the immediate deletion fail, which is what drives deletePersistentFile
    // to schedule it instead.
    AutoFileHandle busy(CreateFileW(tstrings::toUtf16(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(busy);
    LogTail log;
    FileUtils::deletePersistentFile(path);
    EXPECT_TRUE(FileUtils::exists(path));
    EXPECT_THAT(log.text(), HasSubstr("INFO: cannot delete file " + path + ", schedule deletion on reboot"));
    // Only the file name is compared, in lower case, so the form in which the registry stores the
    // folder does not matter.
    EXPECT_THAT(tstrings::toLower(pendingDeletions()), HasSubstr(tstrings::toLower(FileUtils::basename(path))));
    // Once the handle is closed, an ordinary deletion works and the temporary file does not stay
    // behind.
    busy.reset();
    FileUtils::deleteFile(path);
}

TEST(DeleteOnReboot, FailureNamesThePath) {
    try {
        FileUtils::deleteOnReboot("");
        FAIL() << "no exception";
    } catch (const SysError& error) {
        EXPECT_THAT(error.what(), HasSubstr("FileUtils::deleteOnReboot(): deleteOnReboot() failed. System error ["));
    }
}

TEST(DesktopUserLaunch, TheShellStartsTheProgramThroughATemporaryShortcut) {
    StandinCopy browser("firefox");
    LogTail log;
    const DWORD result = Executor::ExecProcessAsDesktopUser(" \"" + browser.path() + "\" ",
                                                            "-new-window http://127.0.0.1/verify9/?src=install");
    // Explorer starts the program through the shortcut, so its record is awaited and not read at
    // once.
    const std::string calls = browser.waitForCalls();
    EXPECT_THAT(calls, HasSubstr("-new-window http://127.0.0.1/verify9/?src=install"));
    EXPECT_EQ(result, 0u);
    const std::string folder = SysInfo::getCommonAppDataDir() + "\\Ostrane\\tmpinstall";
    // Both the shortcut and the folder made for it must be gone once the call has returned and the
    // program has run.
    EXPECT_FALSE(FileUtils::exists(folder + "\\quortmp.lnk"));
    EXPECT_FALSE(FileUtils::exists(folder));
    const std::string text = log.text();
    EXPECT_THAT(text, HasSubstr("TRACE: Entering Executor::ExecProcessAsDesktopUser"));
    EXPECT_THAT(text, HasSubstr("explorer.exe\" \"" + folder + "\\quortmp.lnk\""));
}

TEST(DesktopUserLaunch, AnEmptyPathIsRefused) {
    LogTail log;
    EXPECT_EQ(Executor::ExecProcessAsDesktopUser(" \t", "x"), 1627u);
    EXPECT_THAT(log.text(), HasSubstr("ERROR: ExecProcessAsDesktopUser: appPath is empty"));
}

}  // namespace
