/*
 * Converts names and text between the program's narrow strings and UTF-16, calls the wide registry
 * functions and returns their status unchanged, adding ERROR_INVALID_DATA for data of the wrong
 * type or size. Handles from openKey and createKey are the caller's to close, since no function
 * here closes one.
 */
#include "RegistryValues.h"

#include <vector>

#include "base/Tstrings.h"

namespace regvalues {

LSTATUS openKey(HKEY parent, const std::string& path, REGSAM access, HKEY& key) {
    return RegOpenKeyExW(parent, tstrings::toUtf16(path).c_str(), 0, access, &key);
}

LSTATUS createKey(HKEY parent, const std::string& path, REGSAM access, HKEY& key) {
    return RegCreateKeyExW(parent, tstrings::toUtf16(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                           nullptr, &key, nullptr);
}

LSTATUS readDword(HKEY key, const std::string& name, DWORD& value) {
    DWORD type = 0, size = sizeof(value);
    // Filled before the type is known, so the caller's value is set only after the check below.
    DWORD read = 0;
    const LSTATUS status =
        RegQueryValueExW(key, tstrings::toUtf16(name).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&read), &size);
    if (status != ERROR_SUCCESS) return status;
    if (type != REG_DWORD || size != sizeof(read)) return ERROR_INVALID_DATA;
    value = read;
    return ERROR_SUCCESS;
}

LSTATUS readString(HKEY key, const std::string& name, std::string& value, DWORD maxBytes) {
    // One character more than the query may fill, and zeroed, because registry text can lack its
    // terminator: 2048 bytes give 1025 characters.
    std::vector<wchar_t> buffer(maxBytes / sizeof(wchar_t) + 1, L'\0');
    DWORD type = 0, size = maxBytes;
    const LSTATUS status = RegQueryValueExW(key, tstrings::toUtf16(name).c_str(), nullptr, &type,
                                            reinterpret_cast<BYTE*>(buffer.data()), &size);
    if (status != ERROR_SUCCESS) return status;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return ERROR_INVALID_DATA;
    // size is now the number of bytes read: 14 without a terminator and 16 with one both give 7
    // characters. Passing c_str() on ends the text at any earlier zero.
    std::wstring text(buffer.data(), size / sizeof(wchar_t));
    if (!text.empty() && text.back() == L'\0') text.pop_back();
    value = tstrings::toUtf8(text.c_str());
    return ERROR_SUCCESS;
}

LSTATUS writeDword(HKEY key, const std::string& name, DWORD value) {
    return RegSetValueExW(key, tstrings::toUtf16(name).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                          sizeof(value));
}

LSTATUS writeString(HKEY key, const std::string& name, const std::string& value) {
    const std::wstring text = tstrings::toUtf16(value);
    // The size is in bytes and includes the terminator: three characters give (3 + 1) * 2 = 8.
    return RegSetValueExW(key, tstrings::toUtf16(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

LSTATUS deleteValue(HKEY key, const std::string& name) {
    return RegDeleteValueW(key, tstrings::toUtf16(name).c_str());
}

}  // namespace regvalues
