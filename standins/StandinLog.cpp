#include "StandinLog.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

int RecordInvocation() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return 1;
    std::wstring base(path, length);
    base = base.substr(0, base.rfind(L'.'));

    if (FILE* calls = _wfopen((base + L".calls").c_str(), L"ab")) {
        const wchar_t* commandLine = GetCommandLineW();
        const int size = WideCharToMultiByte(CP_UTF8, 0, commandLine, -1, nullptr, 0, nullptr, nullptr);
        std::string text(size > 0 ? size - 1 : 0, '\0');
        if (size > 1) WideCharToMultiByte(CP_UTF8, 0, commandLine, -1, &text[0], size, nullptr, nullptr);
        std::fprintf(calls, "%s\n", text.c_str());
        std::fclose(calls);
    }
    int exitCode = 0;
    if (FILE* wanted = _wfopen((base + L".exitcode").c_str(), L"rb")) {
        if (std::fscanf(wanted, "%d", &exitCode) != 1) exitCode = 0;
        std::fclose(wanted);
    }
    return exitCode;
}
