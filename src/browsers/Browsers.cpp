/*
 * Finds the program that opens ".html" files by asking the shell about a probe file, starts it on
 * an address as the desktop user, and looks up browsers among the subkeys of a clients key. The
 * launch and the lookup turn exceptions into a logged false, whereas getDefaultBrowserPath lets
 * its own out, so whoever calls it directly must catch.
 */
#include "Browsers.h"

#include <windows.h>
#include <shellapi.h>

#include <stdexcept>

#include "base/Logger.h"
#include "base/SystemErrorText.h"
#include "base/Tstrings.h"
#include "base/VekError.h"
#include "registry/RegKey.h"
#include "system/Executor.h"
#include "system/FileUtils.h"
#include "system/SysInfo.h"

namespace browsers {

const char* const kStartMenuInternetKey = "Software\\Clients\\StartMenuInternet";

namespace {

const char* const kChromePrefix = "Google Chrome";

// The key name may carry a suffix, so just its first 13 characters are compared: "GOOGLE
// CHROME.QRT7" matches, "Google Chrom" does not.
bool hasChromeKey(const RegKey& clients) {
    const std::string prefix = tstrings::toLower(kChromePrefix);
    for (const std::string& name : clients.enumSubkeys())
        if (tstrings::toLower(name.substr(0, prefix.size())) == prefix) return true;
    return false;
}

}  // namespace

std::string getDefaultBrowserPath() {
    // FindExecutableW looks up the program for a file that exists, hence the temporary one.
    const std::string probe = FileUtils::createTempFile(SysInfo::getTempDir(), "vek", "html");
    wchar_t program[MAX_PATH] = {};
    const HINSTANCE found = FindExecutableW(tstrings::toUtf16(probe).c_str(), nullptr, program);
    // Read before DeleteFileW, which may overwrite the thread's last error.
    const DWORD error = GetLastError();
    DeleteFileW(tstrings::toUtf16(probe).c_str());
    // The result is no real module handle: a value above 32 means success, anything else is an
    // error.
    if (reinterpret_cast<INT_PTR>(found) <= 32) {
        QRT_LOG_ERROR("FindExecutable" << " failed with " << systemErrorText(error));
        throw std::runtime_error("cannot find default browser");
    }
    return tstrings::toUtf8(program);
}

bool launchDefault(const std::string& address) {
    try {
        const std::string program = getDefaultBrowserPath();
        if (Executor::ExecProcessAsDesktopUser(program, address) != 0)
            throw std::runtime_error("execAsDesktopUser failed");
        return true;
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
    return false;
}

bool isInstalled(bool view32, int browserId) { return isInstalled(view32, browserId, kStartMenuInternetKey); }

bool isInstalled(bool view32, int browserId, const std::string& clientsKey) {
    try {
        const RegKey clients = RegKey::open(view32 ? RegKey::hklm32() : RegKey::hklm64(), clientsKey);
        switch (browserId) {
            case kInternetExplorer: return RegKey::exists(clients, "IEXPLORE.EXE");
            case kFirefox: return RegKey::exists(clients, "FIREFOX.EXE");
            case kChrome: return hasChromeKey(clients);
            default: QRT_THROW(std::logic_error("unexpected browserId"));
        }
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
    return false;
}

}  // namespace browsers
