#include "StandinLog.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The program's path without its extension: the stem of its side files.
std::wstring SideFileStem() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::wstring();
    std::wstring base(path, length);
    return base.substr(0, base.rfind(L'.'));
}

// The number in a side file, or `fallback` when the file is missing or holds none.
int ReadNumber(const std::wstring& path, int fallback) {
    int value = fallback;
    if (FILE* file = _wfopen(path.c_str(), L"rb")) {
        if (std::fscanf(file, "%d", &value) != 1) value = fallback;
        std::fclose(file);
    }
    return value;
}

}  // namespace

int RecordInvocation() {
    const std::wstring base = SideFileStem();
    if (base.empty()) return 1;

    // Ten minutes at most, so that a test that failed before it let go leaves no program behind.
    const std::wstring hold = base + L".hold";
    for (int waited = 0; waited < 600000 && GetFileAttributesW(hold.c_str()) != INVALID_FILE_ATTRIBUTES; waited += 10)
        Sleep(10);

    if (FILE* calls = _wfopen((base + L".calls").c_str(), L"ab")) {
        const wchar_t* commandLine = GetCommandLineW();
        const int size = WideCharToMultiByte(CP_UTF8, 0, commandLine, -1, nullptr, 0, nullptr, nullptr);
        std::string text(size > 0 ? size - 1 : 0, '\0');
        if (size > 1) WideCharToMultiByte(CP_UTF8, 0, commandLine, -1, &text[0], size, nullptr, nullptr);
        std::fprintf(calls, "%s\n", text.c_str());
        std::fclose(calls);
    }
    return ReadNumber(base + L".exitcode", 0);
}

void RecordStartup() {
    const std::wstring base = SideFileStem();
    if (base.empty()) return;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    GetStartupInfoW(&startup);
    const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1;
    if (FILE* file = _wfopen((base + L".startup").c_str(), L"ab")) {
        std::fprintf(file, "show=%d\n", show);
        std::fclose(file);
    }
}
