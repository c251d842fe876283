// qrtlaunch PROGRAM [ARGS...]: starts the program, waits for it and prints
// "exit code: N" with its full 32-bit exit code as a signed number.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The command line after this program's own name, quoted as it was given.
const wchar_t* RestOfCommandLine() {
    const wchar_t* p = GetCommandLineW();
    if (*p == L'"') {
        ++p;
        while (*p && *p != L'"') ++p;
        if (*p) ++p;
    } else {
        while (*p && *p != L' ' && *p != L'\t') ++p;
    }
    while (*p == L' ' || *p == L'\t') ++p;
    return p;
}

}  // namespace

int wmain() {
    std::wstring commandLine(RestOfCommandLine());
    if (commandLine.empty()) {
        std::fprintf(stderr, "usage: qrtlaunch PROGRAM [ARGS...]\n");
        return 2;
    }
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "qrtlaunch: cannot start the program: error %lu\n", GetLastError());
        return 2;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::printf("exit code: %ld\n", static_cast<long>(static_cast<int>(code)));
    std::fflush(stdout);
    return static_cast<int>(code);
}
