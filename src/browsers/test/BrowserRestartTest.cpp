// Runs in a throw-away prefix: registers browsers and restart requests in HKLM, and the restart
// starts browsers through a folder it makes in the common application data folder.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "base/Tstrings.h"
#include "browsers/BrowserRestart.h"
#include "registry/RegKey.h"
#include "registry/RegistryNames.h"
#include "system/WinAutoHandle.h"
#include "system/test/LogTail.h"
#include "system/test/Standins.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Ends in a backslash so that a program's file name can be appended directly.
const char* const kAppPaths = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// a process started afterwards looks for it.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(std::filesystem::path(tstrings::toUtf16(path)), std::ios::binary) << text;
}

// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::string& path) {
    std::ifstream in(std::filesystem::path(tstrings::toUtf16(path)), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The result is ignored, so deleting a key that does not exist is fine.
void deleteTree(const RegKey& root, const std::string& path) { RegDeleteTreeW(root.handle(), tstrings::toUtf16(path).c_str()); }

// A stand-in browser started with a window that answers WM_CLOSE as `mode` says.
class RunningBrowser {
public:
    // The mode file must be there before the process starts, and it is deleted only after the
    // window has appeared. The constructor therefore returns with a browser that is ready to
    // receive WM_CLOSE.
    RunningBrowser(const StandinCopy& program, const std::string& mode) : stem_(program.folder() + "\\" + name(program)) {
        writeFile(stem_ + ".window", mode);
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION info = {};
        // CreateProcessW may write into its command line, so it gets a modifiable buffer. The
        // quotes keep a path with spaces together as one argument.
        std::wstring commandLine = L"\"" + tstrings::toUtf16(program.path()) + L"\"";
        EXPECT_TRUE(CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
        process_.reset(info.hProcess);
        AutoHandleT thread(info.hThread);
        id_ = info.dwProcessId;
        EXPECT_TRUE(waitForWindow()) << program.path();
        // Started again by the restart, the program only records its call.
        DeleteFileW(tstrings::toUtf16(stem_ + ".window").c_str());
    }
    // A browser that nobody closed, as in the 64-bit test, is ended here so that it does not
    // outlive its test.
    ~RunningBrowser() {
        if (running()) TerminateProcess(process_.get(), 1);
        DeleteFileW(tstrings::toUtf16(stem_ + ".events").c_str());
    }

    // A timeout of 0 only polls: WAIT_TIMEOUT means that the process object is not signalled yet,
    // so the process has not ended.
    bool running() const { return WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT; }
    std::string events() const { return readFile(stem_ + ".events"); }

private:
    static std::string name(const StandinCopy& program) {
        const std::string path = program.path();
        const size_t slash = path.rfind('\\');
        // Drops the folder and a four-character extension. For "C:\a\firefox.exe" the size is 16
        // and the slash is at 4, so 7 characters from position 5 give "firefox".
        return path.substr(slash + 1, path.size() - slash - 5);
    }
    // The limit only guards against a program that never shows its window.
    bool waitForWindow() const {
        const ULONGLONG end = GetTickCount64() + StandinCopy::kStartGuardMs;
        while (GetTickCount64() < end) {
            for (HWND window = FindWindowExW(nullptr, nullptr, L"QrtBrowserStandin", nullptr); window;
                 window = FindWindowExW(nullptr, window, L"QrtBrowserStandin", nullptr)) {
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                if (owner == id_) return true;
            }
            Sleep(50);
        }
        return false;
    }

    std::string stem_;
    AutoHandleT process_;
    DWORD id_ = 0;
};

class BrowserRestartTest : public ::testing::Test {
protected:
    BrowserRestartTest() : ie_("iexplore", "qrt-restart-browsers"), firefox_("firefox", "qrt-restart-browsers") {}

    void SetUp() override {
        RegKey::open(RegKey::hklm(), std::string(kAppPaths) + "IEXPLORE.EXE", RegKey::kWrite).setString("", ie_.path());
        // The registration has two levels: CurrentVersion names the subkey, and the Main key below
        // that holds the install folder. Both must use the same version text.
        RegKey::open(RegKey::hklm(), "SOFTWARE\\Mozilla\\Mozilla Firefox", RegKey::kWrite).setString("CurrentVersion", "99.0");
        RegKey::open(RegKey::hklm(), "SOFTWARE\\Mozilla\\Mozilla Firefox\\99.0\\Main", RegKey::kWrite)
            .setString("Install Directory", firefox_.folder());
    }
    void TearDown() override {
        deleteTree(RegKey::hklm(), "SOFTWARE\\Mozilla");
        deleteTree(RegKey::hklm(), std::string(kAppPaths) + "IEXPLORE.EXE");
    }

    static void requestRestarts() {
        const RegKey key = RegKey::open(RegKey::hklm(), regnames::kProductKey, RegKey::kWrite);
        key.setString(regnames::kIeRestart, "1");
        key.setString(regnames::kFirefoxRestart, "1");
    }
    // False once the value is gone, which is how the tests see that a request was consumed.
    static bool requested(const char* name) {
        std::string ignored;
        return browsers::GetRegValueOfStringType(name, ignored, regnames::kProductKey);
    }

    StandinCopy ie_;
    StandinCopy firefox_;
};

// The installer that acts on the requests asks both browsers to close with WM_CLOSE, terminates
// the one that stays after 5 seconds, and starts both again on the verification page.
TEST_F(BrowserRestartTest, ThirtyTwoBitClosesAndRestarts) {
    requestRestarts();
    RunningBrowser ie(ie_, "close");
    RunningBrowser firefox(firefox_, "stubborn");
    EXPECT_TRUE(browsers::BrowserRestart(32));
    EXPECT_FALSE(requested(regnames::kIeRestart));
    EXPECT_FALSE(requested(regnames::kFirefoxRestart));
    EXPECT_EQ(ie.events(), "WM_CLOSE close\n");
    // The recorded event shows that the stubborn browser was asked to close before it was
    // terminated.
    EXPECT_EQ(firefox.events(), "WM_CLOSE stubborn\n");
    EXPECT_FALSE(ie.running());
    EXPECT_FALSE(firefox.running());
    const std::string url = QRT_VERIFY_PAGE_URL;
    // The restarted programs run on their own, so their calls are polled until both contain the
    // address or the time is up. The expectations after the loop then tell which one is missing.
    const ULONGLONG end = GetTickCount64() + StandinCopy::kStartGuardMs;
    while ((ie_.calls().find(url) == std::string::npos || firefox_.calls().find(url) == std::string::npos) &&
           GetTickCount64() < end)
        Sleep(50);
    EXPECT_THAT(ie_.calls(), HasSubstr(" " + url));
    EXPECT_THAT(firefox_.calls(), HasSubstr(" -new-window " + url));
}

// The other installer only consumes the requests: no browser is closed or started.
TEST_F(BrowserRestartTest, SixtyFourBitOnlyClearsTheRequests) {
    requestRestarts();
    RunningBrowser ie(ie_, "close");
    LogTail log;
    EXPECT_FALSE(browsers::BrowserRestart(64));
    EXPECT_FALSE(requested(regnames::kIeRestart));
    EXPECT_FALSE(requested(regnames::kFirefoxRestart));
    // Closing waits for the browser's end, and every close and start is logged before it is
    // done: either would show now.
    EXPECT_TRUE(ie.running());
    EXPECT_EQ(ie.events(), "");
    EXPECT_THAT(log.text(), Not(HasSubstr("will be closed")));
    EXPECT_THAT(log.text(), Not(HasSubstr("will be restarted")));
}

TEST_F(BrowserRestartTest, FirefoxRegistration) {
    struct Case {
        const char* product;
        const char* version;
        bool found;
    };
    // SetUp has registered a Firefox already; it must go before the empty result can be checked.
    deleteTree(RegKey::hklm(), "SOFTWARE\\Mozilla");
    EXPECT_EQ(browsers::FirefoxInstallFolder(), "");
    // Versions 0.9 and 1.0 lie on either side of the oldest one accepted, and "3.7a1pre" covers a
    // version with letters under the other product name.
    for (const Case& c : {Case{"Minefield", "3.7a1pre", true}, Case{"Mozilla Firefox", "0.9", false},
                          Case{"Mozilla Firefox", "1.0", true}}) {
        // Without this, the registration of the case before could answer for this one, as the
        // first and second cases use different product keys.
        deleteTree(RegKey::hklm(), "SOFTWARE\\Mozilla");
        const std::string key = std::string("SOFTWARE\\Mozilla\\") + c.product;
        RegKey::open(RegKey::hklm(), key, RegKey::kWrite).setString("CurrentVersion", c.version);
        RegKey::open(RegKey::hklm(), key + "\\" + c.version + "\\Main", RegKey::kWrite)
            .setString("Install Directory", "C:\\Firefox");
        EXPECT_EQ(browsers::FirefoxInstallFolder(), c.found ? "C:\\Firefox" : "") << c.product << " " << c.version;
    }
}

// The first launch finds the key but no "path" value and must fail; the second has the value,
// which names the folder and not the program file. The address is expected in quotes here, unlike
// Firefox's.
TEST_F(BrowserRestartTest, ChromeWithoutPathIsNotStarted) {
    RegKey::open(RegKey::hklm(), std::string(kAppPaths) + "chrome.exe", RegKey::kWrite);
    EXPECT_FALSE(browsers::LaunchChrome());
    StandinCopy chrome("chrome");
    RegKey::open(RegKey::hklm(), std::string(kAppPaths) + "chrome.exe", RegKey::kWrite).setString("path", chrome.folder());
    EXPECT_TRUE(browsers::LaunchChrome());
    EXPECT_THAT(chrome.waitForCalls(), HasSubstr("\" -new-window \"" + std::string(QRT_VERIFY_PAGE_URL) + "\""));
    // TearDown does not remove this key, so the test does it itself.
    deleteTree(RegKey::hklm(), std::string(kAppPaths) + "chrome.exe");
}

}  // namespace
