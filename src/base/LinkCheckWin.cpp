/*
 * Decides whether an open handle really is the entry its path names. isEntryOf first rules out
 * reparse points, then compares where the system resolved the handle with the folder's final path
 * plus the entry's name. Whatever cannot be resolved counts as not being the entry.
 */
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

}  // namespace

std::wstring LinkCheck::finalPath(HANDLE handle) {
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    for (;;) {
        const DWORD length =
            GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED);
        if (length == 0) return std::wstring();
        // On success the length excludes the terminator; when the buffer is too small it is the
        // size needed, so it is not below the buffer's size.
        if (length < buffer.size()) {
            std::wstring path(buffer.data(), length);
            // Tested before the shorter prefix, which also matches here and would leave
            // "UNC\server\share".
            if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0) return L"\\\\" + path.substr(8);
            if (path.compare(0, 4, L"\\\\?\\") == 0) return path.substr(4);
            return path;
        }
        buffer.resize(length + 1);
    }
}

bool LinkCheck::samePath(const std::wstring& a, const std::wstring& b) {
    const std::wstring left = withoutTrailingSeparators(a), right = withoutTrailingSeparators(b);
    return CompareStringOrdinal(left.c_str(), static_cast<int>(left.size()), right.c_str(),
                                static_cast<int>(right.size()), TRUE) == CSTR_EQUAL;
}

bool LinkCheck::isReparsePoint(HANDLE handle, const std::wstring& path) {
    // Both: where links are opened as themselves the handle shows the link, and where every
    // open follows them (as Wine does) the attributes of the name still show it.
    BY_HANDLE_FILE_INFORMATION information{};
    // A handle that cannot be queried is treated as a link.
    if (!GetFileInformationByHandle(handle, &information)) return true;
    if (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return true;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool LinkCheck::isEntryOf(HANDLE handle, const std::wstring& path, const std::wstring& folderFinal) {
    if (folderFinal.empty() || isReparsePoint(handle, path)) return false;
    const std::wstring resolved = finalPath(handle);
    // The folder loses its trailing separators so that a root gives "C:\name" and not "C:\\name".
    return !resolved.empty() && samePath(resolved, withoutTrailingSeparators(folderFinal) + L"\\" + lastComponent(path));
}
