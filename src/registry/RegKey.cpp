/*
 * Wraps the Win32 registry calls behind a key object that takes narrow strings and converts them
 * to UTF-16 at the call. System calls use handle_, while owned_ holds the handle to be closed and
 * stays empty for the predefined roots. Work starts at a root, whose view_ flags are joined into
 * the access rights of keys opened below it and passed down to them. Throwing methods turn a
 * failing status into an exception through fail(); the try* methods hand the status back.
 */
#include "RegKey.h"

#include <cstring>
#include <utility>

#include "base/Tstrings.h"
#include "base/VekError.h"

namespace {

[[noreturn]] void fail(const std::string& name, const char* operation, const std::string& detail,
                       const SourceLocation& where) {
    throwVekError(std::runtime_error(name + " (" + operation + ") error: " + detail), where);
}

// The status goes into the message as a decimal number: queryDword on a missing value Count gives
// "Count (query dword value) error: 2".
[[noreturn]] void fail(const std::string& name, const char* operation, LSTATUS status, const SourceLocation& where) {
    fail(name, operation, std::to_string(status), where);
}

// Returns one of its arguments by reference, so both must outlive the result.
const RegKey& standInOr(const RegKey& standIn, const RegKey& machine) { return standIn.handle() ? standIn : machine; }

const REGSAM kWriteAccess = KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY | STANDARD_RIGHTS_WRITE;

}  // namespace

// The key that stands in for HKEY_LOCAL_MACHINE in tests, in each view; null handles when unset.
struct RegKey::LocalMachineStandIn {
    // The three entries get the same handle but keep their own view flags, so a key opened below
    // view32 still asks for the 32-bit view.
    RegKey any{nullptr, 0};
    RegKey view32{nullptr, KEY_WOW64_32KEY};
    RegKey view64{nullptr, KEY_WOW64_64KEY};
};

RegKey::LocalMachineStandIn& RegKey::localMachineStandIn() {
    static LocalMachineStandIn standIn;
    return standIn;
}

void RegKey::standInForLocalMachine(HKEY standIn) {
    LocalMachineStandIn& keys = localMachineStandIn();
    // owned_ stays empty, so close() leaves the caller's handle open, and view_ keeps the flags
    // set at construction.
    keys.any.handle_ = keys.view32.handle_ = keys.view64.handle_ = standIn;
}

const RegKey& RegKey::hklm() {
    static const RegKey key(HKEY_LOCAL_MACHINE, 0);
    return standInOr(localMachineStandIn().any, key);
}

const RegKey& RegKey::hklm32() {
    static const RegKey key(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY);
    return standInOr(localMachineStandIn().view32, key);
}

const RegKey& RegKey::hklm64() {
    static const RegKey key(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY);
    return standInOr(localMachineStandIn().view64, key);
}

const RegKey& RegKey::hkcu() { static const RegKey key(HKEY_CURRENT_USER, 0); return key; }
const RegKey& RegKey::hkcu32() { static const RegKey key(HKEY_CURRENT_USER, KEY_WOW64_32KEY); return key; }
const RegKey& RegKey::hkcu64() { static const RegKey key(HKEY_CURRENT_USER, KEY_WOW64_64KEY); return key; }
const RegKey& RegKey::hkcr() { static const RegKey key(HKEY_CLASSES_ROOT, 0); return key; }

// Write mode also creates missing keys along the path, and opens the key when it is already there.
RegKey RegKey::open(const RegKey& parent, const std::string& path, Mode mode) {
    RegKey key;
    const LSTATUS status = mode == kWrite ? tryCreate(parent, path, kWriteAccess, key)
                                          : tryOpen(parent, path, KEY_READ, key);
    if (status != ERROR_SUCCESS) fail(path, "open key", status, QRT_HERE);
    return key;
}

// The key opened here is a temporary and closes at once. False also covers a key that exists but
// refuses KEY_READ.
bool RegKey::exists(const RegKey& parent, const std::string& path) {
    try {
        open(parent, path, kRead);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

RegKey::RegKey(RegKey&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), owned_(std::move(other.owned_)), view_(other.view_) {}

RegKey& RegKey::operator=(RegKey&& other) noexcept {
    // Without this check, assigning a key to itself would close it first and leave nothing to
    // move.
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, nullptr);
        owned_ = std::move(other.owned_);
        view_ = other.view_;
    }
    return *this;
}

RegKey::~RegKey() { close(); }

void RegKey::close() noexcept {
    if (!owned_) return;
    owned_.reset();
    handle_ = nullptr;
}

LSTATUS RegKey::tryClose() noexcept {
    if (!owned_) return ERROR_SUCCESS;
    handle_ = nullptr;
    // release() gives up ownership before the close, so the destructor does not close the handle
    // again, even when RegCloseKey fails.
    return RegCloseKey(owned_.release());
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
        // On ERROR_MORE_DATA the system has put the needed size in read: a value that grew from 8
        // to 20 bytes is read again into 20.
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
    // The type does not vouch for the length: a REG_DWORD may be stored with 2 or 8 bytes, and the
    // copy below needs exactly 4.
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
    // "abc" stored with its terminator is 8 bytes, so 4 characters, and the last is then removed.
    // An odd trailing byte is dropped. A zero in the middle stays, unlike in tryReadString().
    std::wstring text(value.data.size() / sizeof(wchar_t), L'\0');
    if (!text.empty()) std::memcpy(&text[0], value.data.data(), text.size() * sizeof(wchar_t));
    if (!text.empty() && text.back() == L'\0') text.pop_back();
    return tstrings::toUtf8(text);
}

// A wrong type or a failed conversion gives the fallback just as a missing value does.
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
    // Counts the terminator that c_str() supplies: "abc" is stored as 4 characters, 8 bytes.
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
    // Sub-keys are taken by index, so none should be added or deleted during the loop, or names
    // may be skipped or repeated.
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        // Goes in as the buffer's size, enough for a 255-character key name and its terminator,
        // and comes back as the name's length without it, so it is reset for each call.
        DWORD length = 256;
        const LSTATUS status = RegEnumKeyExW(handle_, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) return names;
        if (status != ERROR_SUCCESS) fail(std::to_string(index), "enum subkeys", status, QRT_HERE);
        names.push_back(tstrings::toUtf8(std::wstring(name, length)));
    }
}

LSTATUS RegKey::tryOpen(const RegKey& parent, const std::string& path, REGSAM access, RegKey& key) {
    AutoRegistryKey opened;
    const LSTATUS status =
        RegOpenKeyExW(parent.handle_, tstrings::toUtf16(path).c_str(), 0, access | parent.view_, opened.receive());
    // parent.view_ is copied into the new object before the assignment closes the old key, so key
    // and parent may be the same object.
    if (status == ERROR_SUCCESS) key = RegKey(std::move(opened), parent.view_);
    return status;
}

LSTATUS RegKey::tryCreate(const RegKey& parent, const std::string& path, REGSAM access, RegKey& key) {
    AutoRegistryKey created;
    const LSTATUS status = RegCreateKeyExW(parent.handle_, tstrings::toUtf16(path).c_str(), 0, nullptr,
                                           REG_OPTION_NON_VOLATILE, access | parent.view_, nullptr,
                                           created.receive(), nullptr);
    if (status == ERROR_SUCCESS) key = RegKey(std::move(created), parent.view_);
    return status;
}

LSTATUS RegKey::tryOpenCurrentUser(REGSAM access, RegKey& key) {
    AutoRegistryKey opened;
    const LSTATUS status = RegOpenCurrentUser(access, opened.receive());
    // With no parent to inherit from, the view is 0: keys opened below use the process's own view
    // unless the caller's rights name one.
    if (status == ERROR_SUCCESS) key = RegKey(std::move(opened), 0);
    return status;
}

LSTATUS RegKey::tryDeleteKey(const RegKey& parent, const std::string& path) {
    const std::wstring widePath = tstrings::toUtf16(path);
    // Without a view the plain call: it deletes in the process's own view.
    if (parent.view_ == 0) return RegDeleteKeyW(parent.handle_, widePath.c_str());
    return RegDeleteKeyExW(parent.handle_, widePath.c_str(), parent.view_, 0);
}

LSTATUS RegKey::tryQuery(const std::string& name, void* buffer, DWORD* size, DWORD* type) const {
    return RegQueryValueExW(handle_, tstrings::toUtf16(name).c_str(), nullptr, type, static_cast<BYTE*>(buffer), size);
}

LSTATUS RegKey::tryReadDword(const std::string& name, DWORD& value) const {
    DWORD type = 0, size = sizeof(value);
    DWORD read = 0;
    // Reads into a local so that value stays unchanged on failure. Data longer than 4 bytes gives
    // ERROR_MORE_DATA here, before the type is looked at.
    const LSTATUS status = tryQuery(name, &read, &size, &type);
    if (status != ERROR_SUCCESS) return status;
    if (type != REG_DWORD || size != sizeof(read)) return ERROR_INVALID_DATA;
    value = read;
    return ERROR_SUCCESS;
}

LSTATUS RegKey::tryReadString(const std::string& name, std::string& value, DWORD maxBytes) const {
    // One spare zero character past the bytes the system may fill.
    std::vector<wchar_t> buffer(maxBytes / sizeof(wchar_t) + 1, L'\0');
    DWORD type = 0, size = maxBytes;
    const LSTATUS status = tryQuery(name, buffer.data(), &size, &type);
    if (status != ERROR_SUCCESS) return status;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return ERROR_INVALID_DATA;
    // size now holds the bytes stored. For "ab", a zero, "cd" and a terminator it is 12: 6
    // characters, 5 after the pop, and c_str() then ends the text at "ab".
    std::wstring text(buffer.data(), size / sizeof(wchar_t));
    if (!text.empty() && text.back() == L'\0') text.pop_back();
    value = tstrings::toUtf8(text.c_str());
    return ERROR_SUCCESS;
}

LSTATUS RegKey::tryWriteDword(const std::string& name, DWORD value) const {
    return RegSetValueExW(handle_, tstrings::toUtf16(name).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                          sizeof(value));
}

LSTATUS RegKey::tryWriteString(const std::string& name, const std::string& value, Terminator terminator) const {
    std::wstring text = tstrings::toUtf16(value);
    // "decline" has 7 characters: 8 are written with the terminator, 16 bytes, or 7 without it, 14
    // bytes. The space appended below lies past that count and is not stored.
    size_t characters = text.size() + 1;
    if (terminator == kWithoutTerminator) {
        --characters;
        // The system adds the terminator to text data followed by a zero character; any other
        // character after the data keeps it as given.
        text.push_back(L' ');
    }
    return RegSetValueExW(handle_, tstrings::toUtf16(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(characters * sizeof(wchar_t)));
}

LSTATUS RegKey::tryDeleteValue(const std::string& name) const {
    return RegDeleteValueW(handle_, tstrings::toUtf16(name).c_str());
}

LSTATUS RegKey::tryCountEntries(DWORD& subkeys, DWORD& values) const {
    return RegQueryInfoKeyW(handle_, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                            nullptr, nullptr);
}
