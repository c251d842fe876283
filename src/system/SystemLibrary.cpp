#include "SystemLibrary.h"

std::wstring SystemLibraryPath(const std::wstring& fileName) {
    if (fileName.empty() || fileName.find_first_of(L"\\/:") != std::wstring::npos) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::wstring();
    }
    std::wstring folder(MAX_PATH, L'\0');
    UINT length = GetSystemDirectoryW(&folder[0], static_cast<UINT>(folder.size()));
    if (length >= folder.size()) {
        folder.resize(length);
        length = GetSystemDirectoryW(&folder[0], static_cast<UINT>(folder.size()));
    }
    if (length == 0 || length >= folder.size()) {
        if (length != 0) SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return std::wstring();
    }
    folder.resize(length);
    if (folder.back() != L'\\') folder += L'\\';
    return folder + fileName;
}

HMODULE LoadSystemLibrary(const std::wstring& fileName) {
    const std::wstring path = SystemLibraryPath(fileName);
    if (path.empty()) return nullptr;
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // A system without the search flags (Windows 7 before its loader update) rejects them; the
    // altered search path then looks for the library's imports in its own folder first.
    if (!module && GetLastError() == ERROR_INVALID_PARAMETER)
        module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    return module;
}
