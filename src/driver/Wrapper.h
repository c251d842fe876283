#pragma once

#include <windows.h>

// The whole life of the offline installer: from the first log line to the exit code.
int RunOfflineInstaller(HINSTANCE instance, const wchar_t* commandLine);
