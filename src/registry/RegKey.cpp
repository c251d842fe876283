#include "RegKey.h"

#include <cstdio>
#include <cstring>

#include "base/Logger.h"
#include "base/SystemErrorText.h"
#include "base/Tstrings.h"
#include "base/VekError.h"

namespace {

[[noreturn]] void fail(const std::string& name, const char* operation, const std::string& detail,
                       const SourceLocation& where) {
    throwVekError(std::runtime_error(name + " (" + operation + ") error: " + detail), where);
}

[[noreturn]] void fail(const std::string& name, const char* operation, LSTATUS status, const SourceLocation& where) {
    fail(name, operation, std::to_string(status), where);
}

const REGSAM kWriteAccess = KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY | STANDARD_RIGHTS_WRITE;

}  // namespace

const RegKey& RegKey::hklm() { static const RegKey key(HKEY_LOCAL_MACHINE, false, 0); return key; }
const RegKey& RegKey::hklm32() { static const RegKey key(HKEY_LOCAL_MACHINE, false, KEY_WOW64_32KEY); return key; }
const RegKey& RegKey::hklm64() { static const RegKey key(HKEY_LOCAL_MACHINE, false, KEY_WOW64_64KEY); return key; }
const RegKey& RegKey::hkcu() { static const RegKey key(HKEY_CURRENT_USER, false, 0); return key; }
const RegKey& RegKey::hkcu32() { static const RegKey key(HKEY_CURRENT_USER, false, KEY_WOW64_32KEY); return key; }
const RegKey& RegKey::hkcu64() { static const RegKey key(HKEY_CURRENT_USER, false, KEY_WOW64_64KEY); return key; }

RegKey RegKey::open(const RegKey& parent, const std::string& path, Mode mode) {
    const std::wstring widePath = tstrings::toUtf16(path);
    HKEY handle = nullptr;
    LSTATUS status;
    if (mode == kWrite) {
        status = RegCreateKeyExW(parent.handle_, widePath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                 kWriteAccess | parent.view_, nullptr, &handle, nullptr);
    } else {
        status = RegOpenKeyExW(parent.handle_, widePath.c_str(), 0, KEY_READ | parent.view_, &handle);
    }
    if (status != ERROR_SUCCESS) fail(path, "open key", status, QRT_HERE);
    return RegKey(handle, true, parent.view_);
}

bool RegKey::exists(const RegKey& parent, const std::string& path) {
    try {
        open(parent, path, kRead);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

RegKey::RegKey(RegKey&& other) noexcept : handle_(other.handle_), owned_(other.owned_), view_(other.view_) {
    other.handle_ = nullptr;
    other.owned_ = false;
}

RegKey& RegKey::operator=(RegKey&& other) noexcept {
    if (this != &other) {
        close();
        handle_ = other.handle_;
        owned_ = other.owned_;
        view_ = other.view_;
        other.handle_ = nullptr;
        other.owned_ = false;
    }
    return *this;
}

RegKey::~RegKey() { close(); }

void RegKey::close() noexcept {
    if (!owned_) return;
    owned_ = false;
    const LSTATUS status = RegCloseKey(handle_);
    if (status != ERROR_SUCCESS) {
        char handle[32];
        std::snprintf(handle, sizeof(handle), "%p", static_cast<void*>(handle_));
        QRT_LOG_ERROR("RegCloseKey(" << handle << ")" << " failed with " << systemErrorText(status));
    }
    handle_ = nullptr;
}

LSTATUS RegKey::readValue(const std::string& name, Value& value) const {
    const std::wstring wideName = tstrings::toUtf16(name);
    DWORD size = 0;
    LSTATUS status = RegQueryValueExW(handle_, wideName.c_str(), nullptr, &value.type, nullptr, &size);
    // The value may grow between the size query and the read: read again with the new size.
    while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
        value.data.resize(size);
        DWORD read = size;
        status = RegQueryValueExW(handle_, wideName.c_str(), nullptr, &value.type,
                                  value.data.empty() ? nullptr : value.data.data(), &read);
        if (status == ERROR_SUCCESS) {
            value.data.resize(read);
            return status;
        }
        size = read;
    }
    return status;
}

RegKey::Value RegKey::queryValue(const std::string& name) const {
    Value value;
    const LSTATUS status = readValue(name, value);
    if (status != ERROR_SUCCESS) fail(name, "query value", status, QRT_HERE);
    return value;
}

DWORD RegKey::queryDword(const std::string& name) const {
    Value value;
    const LSTATUS status = readValue(name, value);
    if (status != ERROR_SUCCESS) fail(name, "query dword value", status, QRT_HERE);
    if (value.type != REG_DWORD) fail(name, "query dword value", "wrong type", QRT_HERE);
    if (value.data.size() != sizeof(DWORD)) fail(name, "query dword value", "wrong size", QRT_HERE);
    DWORD result;
    std::memcpy(&result, value.data.data(), sizeof(result));
    return result;
}

std::string RegKey::queryString(const std::string& name) const {
    Value value;
    const LSTATUS status = readValue(name, value);
    if (status != ERROR_SUCCESS) fail(name, "query string value", status, QRT_HERE);
    if (value.type != REG_SZ && value.type != REG_EXPAND_SZ) fail(name, "query string value", "wrong type", QRT_HERE);
    std::wstring text(value.data.size() / sizeof(wchar_t), L'\0');
    if (!text.empty()) std::memcpy(&text[0], value.data.data(), text.size() * sizeof(wchar_t));
    if (!text.empty() && text.back() == L'\0') text.pop_back();
    return tstrings::toUtf8(text);
}

std::string RegKey::queryStringOr(const std::string& name, const std::string& fallback) const {
    try {
        return queryString(name);
    } catch (...) {
        return fallback;
    }
}

std::vector<uint8_t> RegKey::queryBinary(const std::string& name) const {
    Value value;
    const LSTATUS status = readValue(name, value);
    if (status != ERROR_SUCCESS) fail(name, "query binary value", status, QRT_HERE);
    if (value.type != REG_BINARY) fail(name, "query binary value", "wrong type", QRT_HERE);
    return value.data;
}

void RegKey::setDword(const std::string& name, DWORD value) const {
    const LSTATUS status = RegSetValueExW(handle_, tstrings::toUtf16(name).c_str(), 0, REG_DWORD,
                                          reinterpret_cast<const BYTE*>(&value), sizeof(value));
    if (status != ERROR_SUCCESS) fail(name, "set dword value", status, QRT_HERE);
}

void RegKey::setString(const std::string& name, const std::string& value) const {
    const std::wstring text = tstrings::toUtf16(value);
    const DWORD size = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    const LSTATUS status = RegSetValueExW(handle_, tstrings::toUtf16(name).c_str(), 0, REG_SZ,
                                          reinterpret_cast<const BYTE*>(text.c_str()), size);
    if (status != ERROR_SUCCESS) fail(name, "set string value", status, QRT_HERE);
}

void RegKey::setBinary(const std::string& name, const std::vector<uint8_t>& value) const {
    const LSTATUS status = RegSetValueExW(handle_, tstrings::toUtf16(name).c_str(), 0, REG_BINARY,
                                          value.empty() ? nullptr : value.data(), static_cast<DWORD>(value.size()));
    if (status != ERROR_SUCCESS) fail(name, "set binary value", status, QRT_HERE);
}

std::vector<std::string> RegKey::enumSubkeys() const {
    std::vector<std::string> names;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD length = 256;
        const LSTATUS status = RegEnumKeyExW(handle_, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) return names;
        if (status != ERROR_SUCCESS) fail(std::to_string(index), "enum subkeys", status, QRT_HERE);
        names.push_back(tstrings::toUtf8(std::wstring(name, length)));
    }
}
