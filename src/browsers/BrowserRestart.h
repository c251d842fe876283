#pragma once

#include <windows.h>

#include <string>

// The end of an interactive install may close and restart the browsers the runtime package asked
// to restart (string values regnames::kIeRestart and kFirefoxRestart under HKLM kProductKey),
// and opens the verification page in a browser. Every failure is logged and swallowed.
namespace browsers {

// Reads the REG_SZ value `name` of HKLM `keyPath` (64-bit view in a 64-bit process, else or
// when that fails the 32-bit view) into `value`, at most `maxBytes` bytes; false (logged) when
// the key or value is missing or the value is not REG_SZ.
bool GetRegValueOfStringType(const std::string& name, std::string& value, const std::string& keyPath,
                             size_t maxBytes = 2048);

// Deletes one restart request; failures are ignored.
void ClearRestartRequest(const std::string& name);

// Consumes the restart requests. The installer of `arch` that acts on them closes the browsers
// asked for (each asked with WM_CLOSE, terminated after 5 seconds) and starts them again on the
// verification page; the other only deletes them. True when a browser was restarted.
bool BrowserRestart(int arch);

// Asks every process of that program file name (letter case ignored) to close its windows.
void CloseProcessesByName(const std::wstring& programName);
// Posts WM_CLOSE to the process's top-level windows, waits up to 5 s for it to end, then
// terminates it and waits up to 5 s more. 1 ended, 2 terminated and ended, 0 otherwise.
int CloseProcessWindows(DWORD processId);

// Opens the verification page in that browser as the desktop user.
void LaunchIE();
void LaunchFirefox();
// Starts Chrome on the verification page with the installer's rights; false (logged) when
// Chrome is not registered or cannot start.
bool LaunchChrome();

// The installed Firefox's folder from its registration, or empty.
std::string FirefoxInstallFolder();

}  // namespace browsers
