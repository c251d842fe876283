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

// The number of lines in a side file; 0 when it is missing.
int CountLines(const std::wstring& path) {
    int lines = 0;
    if (FILE* file = _wfopen(path.c_str(), L"rb")) {
        for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) lines += c == '\n';
        std::fclose(file);
    }
    return lines;
}

// The answer of the `call`-th call (from 1) in a side file of numbers, one a line: the call's
// own line, the last one for the calls after it; 0 when the file is missing or holds none.
int AnswerOfCall(const std::wstring& path, int call) {
    int answer = 0;
    if (FILE* file = _wfopen(path.c_str(), L"rb")) {
        int value = 0;
        for (int line = 1; line <= call && std::fscanf(file, "%d", &value) == 1; ++line) answer = value;
        std::fclose(file);
    }
    return answer;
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
    // This call is the last line of the record; with no record, it counts as the first.
    const int call = CountLines(base + L".calls");
    return AnswerOfCall(base + L".exitcode", call > 0 ? call : 1);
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
