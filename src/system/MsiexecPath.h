#pragma once

#include <string>

// The full path of the Windows Installer command-line tool: the system folder on Windows
// Server 2003, else the folder in "InstallerLocation" of HKLM
// "SOFTWARE\Microsoft\Windows\CurrentVersion\Installer", followed by "\msiexec.exe". False
// when that value is missing.
bool GetMsiexecPath(std::string& path);
