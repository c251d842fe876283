/*
 * Closes browsers for which the registry holds a restart request, then starts them again on the
 * verification page. BrowserRestart drives this: it reads each request, deletes it, closes the
 * matching processes and calls the launcher, which finds the program through the registry. Closing
 * means asking the windows first and terminating the process after a wait. Registry and launch
 * problems are mostly logged rather than passed on. LaunchChrome stands apart from the restart
 * path and reports its result to its caller.
 */
#include "browsers/BrowserRestart.h"

#include <tlhelp32.h>

#include <vector>

#include "BuildSettings.h"
#include "base/Logger.h"
#include "base/Tstrings.h"
#include "registry/RegKey.h"
#include "registry/RegistryNames.h"
#include "system/Executor.h"
#include "system/WinAutoHandle.h"
#include "version/ThisBuild.h"

namespace browsers {

namespace {

using regnames::kFirefoxRestart;
using regnames::kIeRestart;
using regnames::kProductKey;

const char* const kAppPaths = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
// Applies twice per process, once after the close request and once after termination, so one
// process can take up to 10 seconds. The log text in CloseProcessWindows spells out the 5 seconds
// and has to change with it.
const DWORD kCloseWaitMilliseconds = 5000;

// HKLM in one view: 0 for the process's own.
const RegKey& machineRoot(REGSAM view) {
    if (view == KEY_WOW64_64KEY) return RegKey::hklm64();
    if (view == KEY_WOW64_32KEY) return RegKey::hklm32();
    return RegKey::hklm();
}

LSTATUS openForReading(const std::string& keyPath, REGSAM view, RegKey& key) {
    return RegKey::tryOpen(machineRoot(view), keyPath, KEY_READ, key);
}

// Carries the wanted process id into collectWindow and the matching windows back out, through the
// one LPARAM that EnumWindows passes along.
struct WindowsOfProcess {
    DWORD processId;
    std::vector<HWND> windows;
};

// Called from the system's EnumWindows: nothing may be thrown through its frames (a 32-bit
// build cannot unwind them), so a failed append ends the enumeration with what was found.
BOOL CALLBACK collectWindow(HWND window, LPARAM context) {
    try {
        WindowsOfProcess& found = *reinterpret_cast<WindowsOfProcess*>(context);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == found.processId) found.windows.push_back(window);
        // TRUE asks for the next window, whether or not this one matched.
        return TRUE;
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
    return FALSE;
}

// Reads at most `maxBytes` bytes of the value; `value` is set only for a text type. The stored
// text need not end in a zero: the buffer keeps one spare character for it.
LSTATUS queryText(const RegKey& key, const std::string& name, size_t maxBytes, std::string& value, DWORD& type) {
    // A limit of 2048 bytes gives 1024 characters plus the spare one. The size passed to the query
    // leaves the spare out, so it stays zero and ends the text.
    std::vector<wchar_t> buffer(maxBytes / sizeof(wchar_t) + 1, L'\0');
    DWORD size = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t));
    const LSTATUS status = key.tryQuery(name, buffer.data(), &size, &type);
    if (status == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) value = tstrings::toUtf8(buffer.data());
    return status;
}

// Firefox's version text is accepted from "1.0" on, compared as text.
bool firefoxVersionAccepted(const std::string& version) { return tstrings::toLower(version) >= "1.0"; }

}  // namespace

// Looks in the 64-bit view first when the process is 64-bit, then in the 32-bit view if the key
// could not be opened. The fallback concerns the key only: a value missing from a key that did
// open is not looked for in the other view.
bool GetRegValueOfStringType(const std::string& name, std::string& value, const std::string& keyPath,
                             size_t maxBytes) {
    RegKey key;
    // A preset error sends a 32-bit process straight to the 32-bit view below.
    LSTATUS status = ERROR_INVALID_FUNCTION;
    if (ThisBuild::isRunning64Bit()) status = openForReading(keyPath, KEY_WOW64_64KEY, key);
    if (status != ERROR_SUCCESS) {
        QRT_LOG_ERROR(tstrings::format("Error Opening RegKey at 64 bit loaction: %d", static_cast<int>(GetLastError())));
        status = openForReading(keyPath, KEY_WOW64_32KEY, key);
        if (status != ERROR_SUCCESS) {
            QRT_LOG_ERROR(tstrings::format("Error Opening RegKey at 32 or 64 bit loaction: %d", static_cast<int>(status)));
            return false;
        }
    }
    DWORD type = REG_NONE;
    status = queryText(key, name, maxBytes, value, type);
    if (status != ERROR_SUCCESS) {
        QRT_LOG_ERROR(tstrings::format("Registry Value not found: %d", static_cast<int>(status)));
        return false;
    }
    // queryText also fills `value` for REG_EXPAND_SZ, so `value` may have changed although the
    // result is false; callers must go by the result.
    if (type != REG_SZ) {
        QRT_LOG_ERROR(tstrings::format("Registry Value not of type REG_SZ: %d", static_cast<int>(type)));
        return false;
    }
    return true;
}

// Failure to open the key is logged and not passed on, so the restart continues even if the
// request could not be removed.
void ClearRestartRequest(const std::string& name) {
    try {
        const RegKey key = RegKey::open(RegKey::hklm(), kProductKey, RegKey::kWrite);
        key.tryDeleteValue(name);
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
    }
}

// The presence of a REG_SZ value is the request; its content is ignored. Requests are deleted even
// when this build does not close browsers for `arch`, so they do not linger until a later run. The
// result says that a browser was asked for and handled, not that it started again.
bool BrowserRestart(int arch) {
    const bool closes = ThisBuild::restartsBrowsers(arch);
    std::string ignored;
    bool restartIe = false;
    bool restartFirefox = false;
    if (GetRegValueOfStringType(kIeRestart, ignored, kProductKey)) {
        // Deleted before the slow closing and launching, so an interruption there does not leave
        // the request behind.
        ClearRestartRequest(kIeRestart);
        if (closes) {
            QRT_LOG_INFO("The IE browser will be closed");
            CloseProcessesByName(L"iexplore.exe");
            restartIe = true;
        }
    }
    if (GetRegValueOfStringType(kFirefoxRestart, ignored, kProductKey)) {
        ClearRestartRequest(kFirefoxRestart);
        if (closes) {
            QRT_LOG_INFO("The Firefox browser will be closed");
            // Asked to close like Internet Explorer: another process's windows cannot be
            // destroyed, and a browser that is only terminated loses the user's work.
            CloseProcessesByName(L"firefox.exe");
            restartFirefox = true;
            logit("The Firefox browser will be restarted");
            LaunchFirefox();
        }
    }
    // Internet Explorer is closed first but started last, after the Firefox request has been dealt
    // with.
    if (restartIe) {
        logit("The IE browser will be restarted");
        LaunchIE();
    }
    return restartIe || restartFirefox;
}

void CloseProcessesByName(const std::wstring& programName) {
    AutoFileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) {
        QRT_LOG_ERROR("CreateToolhelp32Snapshot failed, error " << GetLastError());
        return;
    }
    // Ids are gathered before any process is closed, since each closing may wait for seconds.
    std::vector<DWORD> matching;
    PROCESSENTRY32W entry = {};
    // Process32FirstW fails unless the structure's size is filled in beforehand.
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry))
        if (_wcsicmp(entry.szExeFile, programName.c_str()) == 0) matching.push_back(entry.th32ProcessID);
    for (const DWORD id : matching) CloseProcessWindows(id);
}

// Returns 1 when the process ended after the close request, 2 when it had to be terminated, and 0
// when it could not be opened or was still running after both waits. A process without top-level
// windows receives no request and is terminated after the first wait.
int CloseProcessWindows(DWORD processId) {
    // SYNCHRONIZE is needed for the waits and PROCESS_TERMINATE for the forced end. While the
    // handle is open, the id cannot pass to a new process.
    AutoHandleT process(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, processId));
    if (!process) return 0;
    WindowsOfProcess found{processId, {}};
    EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&found));
    // Posting returns at once, so a hanging window cannot block this loop.
    for (const HWND window : found.windows) PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.get(), kCloseWaitMilliseconds) == WAIT_OBJECT_0) return 1;
    QRT_LOG_INFO("Process " << processId << " did not close within 5 s; it is terminated");
    TerminateProcess(process.get(), 0);
    // TerminateProcess only starts the termination, so the end has to be waited for again.
    return WaitForSingleObject(process.get(), kCloseWaitMilliseconds) == WAIT_OBJECT_0 ? 2 : 0;
}

void LaunchIE() {
    logit("Restart IE");
    RegKey key;
    if (openForReading(std::string(kAppPaths) + "IEXPLORE.EXE", 0, key) != ERROR_SUCCESS) {
        QRT_LOG_INFO("LaunchIE ---- failed to open version IExplore key ---- ");
        return;
    }
    std::string program;
    DWORD type = REG_NONE;
    // The empty name reads the key's default value, which under App Paths holds the program's full
    // path.
    if (queryText(key, "", 2048, program, type) != ERROR_SUCCESS || type != REG_SZ) {
        QRT_LOG_INFO("LaunchIE ---- failed to get value of the IExplore.exe string ---- ");
        return;
    }
    Executor::ExecProcessAsDesktopUser(program, std::string(" ") + QRT_VERIFY_PAGE_URL);
}

// Follows the registration from the product key's CurrentVersion to that version's Main key. The
// second product is tried only when reading the first one throws; a refused version ends the
// search with an empty result.
std::string FirefoxInstallFolder() {
    for (const char* product : {"Mozilla Firefox", "Minefield"}) {
        try {
            const RegKey key = RegKey::open(RegKey::hklm(), std::string("SOFTWARE\\Mozilla\\") + product);
            const std::string version = key.queryString("CurrentVersion");
            // The comparison is by character: "0.9" is refused, while "10.0" passes because "0"
            // sorts after "." at the second position.
            if (!firefoxVersionAccepted(version)) return std::string();
            const RegKey main = RegKey::open(key, version + "\\Main");
            return main.queryString("Install Directory");
        } catch (const std::exception& error) {
            QRT_LOG_INFO("Firefox registration " << product << ": " << error.what());
        }
    }
    return std::string();
}

// Exceptions stop here, so a failed Firefox start does not keep BrowserRestart from starting
// Internet Explorer.
void LaunchFirefox() {
    try {
        const std::string folder = FirefoxInstallFolder();
        if (folder.empty()) return;
        Executor::ExecProcessAsDesktopUser(folder + "\\firefox.exe", std::string(" -new-window ") + QRT_VERIFY_PAGE_URL);
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
    }
}

bool LaunchChrome() {
    std::string folder;
    // Unlike LaunchIE, this reads the named value that holds the folder, so the program name is
    // appended below.
    if (!GetRegValueOfStringType("path", folder, std::string(kAppPaths) + "chrome.exe")) {
        QRT_LOG_ERROR(tstrings::format("LaunchChrome(): Failed to find Chrome.exe path: %d", static_cast<int>(GetLastError())));
        return false;
    }
    const std::string program = folder + "\\chrome.exe";
    // The command line repeats the program as its first argument, quoted because the folder may
    // contain spaces.
    const std::string arguments = "\"" + program + "\" -new-window \"" + QRT_VERIFY_PAGE_URL + "\"";
    if (Executor::ExecProcess(program, arguments) == 0) return true;
    QRT_LOG_ERROR("LaunchChrome(): ExecProcess() failed.");
    return false;
}

}  // namespace browsers
