#include <windows.h>

#include <stdexcept>
#include <vector>

#include "LogPlatform.h"
#include "SourceLocation.h"
#include "Tstrings.h"

namespace logplatform {

LocalTime localTime() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
}

unsigned processId() { return GetCurrentProcessId(); }
unsigned threadId() { return GetCurrentThreadId(); }

std::string moduleName() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) throw std::runtime_error("GetModuleFileName() failed");
        if (length < path.size()) {
            const std::string full = tstrings::toUtf8(std::wstring(path.data(), length));
            return fileNamePart(full.c_str());
        }
        path.resize(path.size() * 2);
    }
}

std::string defaultLogPath() {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) return std::string();
    std::wstring path(folder, length);
    if (path.back() != L'\\') path += L'\\';
    return tstrings::toUtf8(path + L"qusched.log");
}

bool appendDenyingWriters(const std::string& path, const std::string& data) {
    const HANDLE file = CreateFileW(tstrings::toUtf16(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
    CloseHandle(file);
    return true;
}

void sleepMilliseconds(unsigned milliseconds) { Sleep(milliseconds); }

}  // namespace logplatform
