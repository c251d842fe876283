#pragma once

#include <string>

// The user's default web browser and the browsers registered on the machine.
namespace browsers {

enum BrowserId { kInternetExplorer = 0, kFirefox = 1, kChrome = 2 };

// Where browsers register themselves below HKLM.
extern const char* const kStartMenuInternetKey;

// Full path of the program that opens ".html" files; throws std::runtime_error
// "cannot find default browser" when there is none.
std::string getDefaultBrowserPath();

// Opens `address` in the default browser as the desktop user; false (logged) on any failure.
bool launchDefault(const std::string& address);

// Whether the browser is registered in the 32-bit (or else the 64-bit) HKLM view; false
// (logged) for a missing key or an unknown id.
bool isInstalled(bool view32, int browserId);
// The same below another key than kStartMenuInternetKey.
bool isInstalled(bool view32, int browserId, const std::string& clientsKey);

}  // namespace browsers
