#include <windows.h>

#include <stdexcept>
#include <vector>

#include "LinkCheck.h"
#include "LogPlatform.h"
#include "SourceLocation.h"
#include "Tstrings.h"

namespace logplatform {

namespace {

// The log's own handle owner: the foundation has no other to use.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    // Resetting to the invalid value closes whatever handle is still owned.
    ~Handle() { reset(INVALID_HANDLE_VALUE); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    // Takes ownership of the new handle after closing the old one.
    void reset(HANDLE handle) {
        if (valid()) CloseHandle(handle_);
        handle_ = handle;
    }

private:
    HANDLE handle_;
};

}  // namespace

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
        // A truncated path returns the full buffer size, so only a smaller length is complete;
        // otherwise the buffer doubles, from 260 to 520 and so on.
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
    // A length above MAX_PATH is the size that would have been needed, and the buffer then holds
    // no path. The empty result switches the log off.
    if (length == 0 || length > MAX_PATH) return std::string();
    std::wstring path(folder, length);
    if (path.back() != L'\\') path += L'\\';
    return tstrings::toUtf8(path + L"qusched.log");
}

namespace {

std::wstring folderOf(const std::wstring& path) {
    const size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring(L".") : path.substr(0, separator);
}

// Where the file system puts `folder`, into `place`: kAppended when it is told, kBusy when the
// folder does not open (worth another try), kRefused when its place cannot be told (not written
// to, as a link is not).
AppendResult resolveFolder(const std::wstring& folder, std::wstring& place) {
    const Handle handle(CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle.valid()) return AppendResult::kBusy;
    if (LinkCheck::finalPath(handle.get(), place) != ERROR_SUCCESS) return AppendResult::kRefused;
    return AppendResult::kAppended;
}

}  // namespace

std::string folderPlace(const std::string& path) {
    std::wstring place;
    if (resolveFolder(folderOf(tstrings::toUtf16(path)), place) != AppendResult::kAppended) return std::string();
    return tstrings::toUtf8(place);
}

AppendResult appendDenyingWriters(const std::string& path, const std::string& folderPlace, const std::string& data) {
    const std::wstring wide = tstrings::toUtf16(path);
    std::wstring folderFinal = tstrings::toUtf16(folderPlace);
    if (folderFinal.empty()) {
        const AppendResult resolved = resolveFolder(folderOf(wide), folderFinal);
        if (resolved != AppendResult::kAppended) return resolved;
    }
    // Opened as itself where the system allows it, created only when it did not exist, and
    // written only once it is known to be the file in that folder and not a link.
    const DWORD access = FILE_APPEND_DATA | FILE_READ_ATTRIBUTES;
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
    Handle file(CreateFileW(wide.c_str(), access, FILE_SHARE_READ, nullptr, OPEN_EXISTING, flags, nullptr));
    if (!file.valid() && GetLastError() == ERROR_FILE_NOT_FOUND)
        file.reset(CreateFileW(wide.c_str(), access, FILE_SHARE_READ, nullptr, CREATE_NEW, flags, nullptr));
    if (!file.valid()) return AppendResult::kBusy;
    // A file whose place cannot be told is not written to, as a link is not.
    if (LinkCheck::checkEntry(file.get(), wide, folderFinal) != ERROR_SUCCESS) return AppendResult::kRefused;
    DWORD written = 0;
    WriteFile(file.get(), data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
    return AppendResult::kAppended;
}

void sleepMilliseconds(unsigned milliseconds) { Sleep(milliseconds); }

}  // namespace logplatform
