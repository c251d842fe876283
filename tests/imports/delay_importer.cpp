// A program that delay-loads wininet.dll and calls into it through its import slot (the
// header's dllimport call), as the installer does. Built twice: linked as every program is, and
// linked against the bare delay-load library without the stubs kept, which the 32-bit linker
// then breaks; the delay-import check must pass the first and reject the second. Given an
// argument, it splits that URL and prints the host, so a run shows whether the call resolves.
#include <windows.h>
#include <wininet.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 0;
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof(parts);
    parts.dwHostNameLength = 1;
    if (!InternetCrackUrlW(argv[1], 0, 0, &parts)) return 1;
    std::printf("host: %.*ls\n", static_cast<int>(parts.dwHostNameLength), parts.lpszHostName);
    return 0;
}
