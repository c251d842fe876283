#include "LinkCheck.h"

#include <vector>

namespace {

// "C:\" becomes "C:", so the result is for comparing or extending, not for opening.
std::wstring withoutTrailingSeparators(const std::wstring& path) {
    size_t end = path.size();
    while (end > 0 && (path[end - 1] == L'\\' || path[end - 1] == L'/')) --end;
    return path.substr(0, end);
}

std::wstring lastComponent(const std::wstring& path) {
    // Trimmed first, or "C:\a\b\" would give an empty name instead of "b".
    const std::wstring trimmed = withoutTrailingSeparators(path);
    const size_t separator = trimmed.find_last_of(L"\\/");
    return separator == std::wstring::npos ? trimmed : trimmed.substr(separator + 1);
}

// The longest path the wide file calls take ("\\?\" paths), in characters with its end.
const size_t kLongestPath = 32768;

}  // namespace

DWORD LinkCheck::finalPath(HANDLE handle, std::wstring& path) {
    path.clear();
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    for (;;) {
        const DWORD length =
            GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED);
        if (length == 0) {
            const DWORD error = GetLastError();
            // Some systems answer a buffer too small with this error instead of the length it
            // needs: try again with room for the longest path there is.
            if (error == ERROR_MORE_DATA && buffer.size() < kLongestPath) {
                buffer.resize(kLongestPath);
                continue;
            }
            return error == ERROR_SUCCESS ? static_cast<DWORD>(ERROR_INVALID_FUNCTION) : error;
        }
        if (length < buffer.size()) {
            path.assign(buffer.data(), length);
            if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0)
                path = L"\\\\" + path.substr(8);
            else if (path.compare(0, 4, L"\\\\?\\") == 0)
                path = path.substr(4);
            return ERROR_SUCCESS;
        }
        buffer.resize(length + 1);
    }
}

bool LinkCheck::samePath(const std::wstring& a, const std::wstring& b) {
    const std::wstring left = withoutTrailingSeparators(a), right = withoutTrailingSeparators(b);
    return CompareStringOrdinal(left.c_str(), static_cast<int>(left.size()), right.c_str(),
                                static_cast<int>(right.size()), TRUE) == CSTR_EQUAL;
}

DWORD LinkCheck::checkNotReparsePoint(HANDLE handle, const std::wstring& path) {
    // Both: where links are opened as themselves the handle shows the link, and where every
    // open follows them (as Wine does) the attributes of the name still show it.
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle, &information)) return GetLastError();
    if (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return kNotEntry;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0
               ? kNotEntry
               : static_cast<DWORD>(ERROR_SUCCESS);
}

DWORD LinkCheck::checkEntry(HANDLE handle, const std::wstring& path, const std::wstring& folderFinal,
                            std::wstring* resolved) {
    if (folderFinal.empty()) return ERROR_INVALID_PARAMETER;
    const DWORD reparse = checkNotReparsePoint(handle, path);
    if (reparse != ERROR_SUCCESS) return reparse;
    std::wstring place;
    const DWORD query = finalPath(handle, place);
    if (query != ERROR_SUCCESS) return query;
    if (resolved) *resolved = place;
    return samePath(place, withoutTrailingSeparators(folderFinal) + L"\\" + lastComponent(path))
               ? static_cast<DWORD>(ERROR_SUCCESS)
               : kNotEntry;
}
