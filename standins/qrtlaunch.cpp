// qrtlaunch PROGRAM [ARGS...]: starts the program, waits for it and prints
// "exit code: N" with its full 32-bit exit code as a signed number, then
// "peak working set: N" with the most memory (bytes) the program had in its working set and
// "peak private bytes: N" with the most memory it had committed for itself (both sampled every
// 20 ms; left out when they cannot be read).
#include <windows.h>
#include <psapi.h>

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
    // The peak is read while the program runs: Wine knows a process's memory only while it lives.
    SIZE_T peak = 0;
    SIZE_T peakPrivate = 0;
    do {
        PROCESS_MEMORY_COUNTERS memory = {};
        memory.cb = sizeof(memory);
        if (GetProcessMemoryInfo(process.hProcess, &memory, sizeof(memory))) {
            if (memory.PeakWorkingSetSize > peak) peak = memory.PeakWorkingSetSize;
            // The committed private memory: what the program allocated, not the image or the
            // mapped files it only reads.
            if (memory.PeakPagefileUsage > peakPrivate) peakPrivate = memory.PeakPagefileUsage;
        }
    } while (WaitForSingleObject(process.hProcess, 20) == WAIT_TIMEOUT);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::printf("exit code: %ld\n", static_cast<long>(static_cast<int>(code)));
    if (peak) std::printf("peak working set: %llu\n", static_cast<unsigned long long>(peak));
    if (peakPrivate) std::printf("peak private bytes: %llu\n", static_cast<unsigned long long>(peakPrivate));
    std::fflush(stdout);
    return static_cast<int>(code);
}
