// A program that imports version.dll at load time, as the installer must not: the import-table
// check has to reject it, and a scenario uses it to show that a planted copy would be loaded.
// It calls into the library only when given an argument, so a stand-in that exports nothing
// is loaded without being called.
#include <windows.h>

int wmain(int argc, wchar_t**) {
    if (argc < 2) return 0;
    DWORD handle = 0;
    return GetFileVersionInfoSizeW(L"kernel32.dll", &handle) != 0 ? 0 : 1;
}
