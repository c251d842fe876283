/*
 * Appends lines to a record file whose path is worked out anew for each line. When no path can be
 * had, the line is dropped silently, and callers are not told.
 */
#include "DeployRecord.h"

#include <cstdio>
#include <cstring>

namespace {

void recordPath(wchar_t* path, DWORD size) {
    const DWORD length = GetEnvironmentVariableW(L"QRT_DEPLOY_RECORD", path, size);
    if (length > 0 && length < size) return;
    const DWORD folder = GetTempPathW(size, path);
    // The file name takes 16 characters and a terminating zero, so the 20 kept free are enough for
    // lstrcatW. A folder too long for the buffer is caught too, since GetTempPathW then returns
    // the larger size it needs.
    if (folder == 0 || folder + 20 >= size) {
        path[0] = L'\0';
        return;
    }
    lstrcatW(path, L"qrt-deploy.calls");
}

}  // namespace

void AppendDeployRecord(const char* line) {
    wchar_t path[MAX_PATH + 32] = {};
    recordPath(path, MAX_PATH);
    if (!path[0]) return;
    if (FILE* file = _wfopen(path, L"ab")) {
        std::fprintf(file, "%s\n", line);
        std::fclose(file);
    }
}

void RecordLibraryEvent(HINSTANCE self, DWORD reason) {
    if (reason != DLL_PROCESS_ATTACH && reason != DLL_PROCESS_DETACH) return;
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(self, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    const char* name = std::strrchr(path, '\\');
    name = name ? name + 1 : path;
    char line[MAX_PATH + 16];
    std::snprintf(line, sizeof(line), "%s %s", reason == DLL_PROCESS_ATTACH ? "load" : "free", name);
    AppendDeployRecord(line);
}
