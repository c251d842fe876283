// Runs in a throw-away prefix: changes the ".html" association of the machine.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Tstrings.h"
#include "browsers/Browsers.h"
#include "registry/RegKey.h"
#include "system/FileUtils.h"
#include "system/SysInfo.h"
#include "system/test/LogTail.h"
#include "system/test/Standins.h"
#include "system/WinAutoHandle.h"

namespace {

using ::testing::HasSubstr;

// Names of the probe files ("vek<n>.html") now in the temporary-files folder.
std::vector<std::string> probeFiles() {
    std::vector<std::string> names;
    WIN32_FIND_DATAW entry;
    AutoFileHandle search(FindFirstFileW(tstrings::toUtf16(SysInfo::getTempDir() + "\\vek*.html").c_str(), &entry));
    if (search) {
        // FindFirstFileW has already filled the entry with the first match, so the name is taken
        // before the next one is asked for. Without a match the list stays empty.
        do {
            names.push_back(tstrings::toUtf8(entry.cFileName));
        } while (FindNextFileW(search.get(), &entry));
    }
    return names;
}

// Both hives are cleared because the shell sees them merged, with the user's entry winning over
// the machine's: one left in HKCU would hide what a test writes to HKLM.
void removeHtmlAssociation() {
    for (const RegKey* root : {&RegKey::hklm(), &RegKey::hkcu()}) {
        HKEY classes = nullptr;
        if (RegOpenKeyExW(root->handle(), L"Software\\Classes", 0, KEY_ALL_ACCESS, &classes) == ERROR_SUCCESS) {
            RegDeleteTreeW(classes, L".html");
            RegCloseKey(classes);
        }
    }
}

void associateHtmlWith(const std::string& program) {
    removeHtmlAssociation();
    // The extension's default value names a file class, and the open command of that class names
    // the program; "%1" stands for the file to open.
    RegKey::open(RegKey::hklm(), "Software\\Classes\\.html", RegKey::kWrite).setString("", "QrtStandinHtml");
    RegKey::open(RegKey::hklm(), "Software\\Classes\\QrtStandinHtml\\shell\\open\\command", RegKey::kWrite)
        .setString("", "\"" + program + "\" \"%1\"");
}

TEST(DefaultBrowser, TheHtmlAssociationNamesTheBrowser) {
    StandinCopy firefox("firefox");
    associateHtmlWith(firefox.path());
    // Compared in lower case, since Windows paths ignore letter case and the shell may return
    // another spelling.
    EXPECT_EQ(tstrings::toLower(browsers::getDefaultBrowserPath()), tstrings::toLower(firefox.path()));
    EXPECT_TRUE(probeFiles().empty());
}

TEST(DefaultBrowser, LaunchDefaultOpensTheAddressInTheBrowser) {
    StandinCopy firefox("firefox");
    associateHtmlWith(firefox.path());
    EXPECT_TRUE(browsers::launchDefault("http://127.0.0.1/verify9/?src=install"));
    // The browser runs as a process of its own, so its call may be recorded only after
    // launchDefault has returned.
    EXPECT_THAT(firefox.waitForCalls(), HasSubstr("http://127.0.0.1/verify9/?src=install"));
}

// The lookup logs the system error and throws, then launchDefault logs the exception it catches:
// two entries for one failure. A direct call lets the exception through.
TEST(DefaultBrowser, WithoutAssociationLaunchLogsTwiceAndFails) {
    removeHtmlAssociation();
    EXPECT_THROW(browsers::getDefaultBrowserPath(), std::runtime_error);
    LogTail log;
    EXPECT_FALSE(browsers::launchDefault("http://127.0.0.1/"));
    const std::string text = log.text();
    EXPECT_THAT(text, HasSubstr("ERROR: FindExecutable failed with system error"));
    EXPECT_THAT(text, HasSubstr("ERROR: Exception with message 'cannot find default browser' caught"));
    EXPECT_THAT(text, HasSubstr("(browsers::launchDefault)"));
    EXPECT_TRUE(probeFiles().empty());  // the probe file goes even when the lookup fails
}

TEST(DefaultBrowser, TheRealStartMenuInternetKeyIsRead) {
    // The two-argument overload is used below, so this key has to be the real one.
    RegKey::open(RegKey::hklm32(), std::string(browsers::kStartMenuInternetKey) + "\\FIREFOX.EXE", RegKey::kWrite);
    EXPECT_TRUE(browsers::isInstalled(true, browsers::kFirefox));
}

}  // namespace
