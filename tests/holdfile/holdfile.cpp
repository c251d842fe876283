// Holds a file the way a running installer holds its install flag: created when missing, open
// without any sharing. Usage: holdfile PATH READY_FILE RELEASE_FILE. The program writes
// READY_FILE once it holds PATH and lets go when RELEASE_FILE appears (or after twenty minutes).
#include <windows.h>

#include <cstdio>

namespace {
bool exists(const wchar_t* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }
}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: holdfile PATH READY_FILE RELEASE_FILE\n");
        return 2;
    }
    HANDLE held = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "holdfile: cannot open the file: error %lu\n", GetLastError());
        return 1;
    }
    HANDLE ready = CreateFileW(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (ready != INVALID_HANDLE_VALUE) CloseHandle(ready);
    // Held until the test says so; the limit only keeps a test that failed from leaving the
    // program behind, and outlasts any installer run the test waits for (RUN_TIMEOUT).
    for (int waited = 0; waited < 1200000 && !exists(argv[3]); waited += 100) Sleep(100);
    CloseHandle(held);
    return 0;
}
