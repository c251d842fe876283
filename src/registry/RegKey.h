#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "registry/AutoRegistryKey.h"

// A registry key opened in a chosen view (default, 32-bit or 64-bit); keys opened from it
// inherit the view. Every failure but close throws std::runtime_error (wrapped in VekError)
// whose message is "<name> (<operation>) error: <detail>", except the try* forms, which return
// the system result for the routines that pass it on as their own.
class RegKey {
public:
    enum Mode { kRead = 0, kWrite = 1 };

    static const RegKey& hklm();
    static const RegKey& hklm32();
    static const RegKey& hklm64();
    static const RegKey& hkcu();
    static const RegKey& hkcu32();
    static const RegKey& hkcu64();
    static const RegKey& hkcr();

    // Tests only: while set, hklm(), hklm32() and hklm64() answer `standIn` (a key the caller
    // owns and keeps open), with the view flags of each; nullptr gives back the machine's key.
    // Set and reset it while no other thread uses the registry.
    static void standInForLocalMachine(HKEY standIn);

    // Read: KEY_READ. Write: created when missing, with rights to read, set values and create sub-keys.
    static RegKey open(const RegKey& parent, const std::string& path, Mode mode = kRead);
    // Whether `path` opens for reading.
    static bool exists(const RegKey& parent, const std::string& path);

    // No key yet, for the try* forms to fill in.
    RegKey() = default;
    RegKey(RegKey&& other) noexcept;
    RegKey& operator=(RegKey&& other) noexcept;
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;
    ~RegKey();

    // Closes an owned handle; a failure is logged, not thrown. Closing twice is harmless.
    void close() noexcept;
    // Closes an owned handle and returns the system result, not logged; ERROR_SUCCESS when
    // there is none to close.
    LSTATUS tryClose() noexcept;

    struct Value {
        std::vector<uint8_t> data;
        DWORD type = REG_NONE;
    };
    Value queryValue(const std::string& name) const;
    DWORD queryDword(const std::string& name) const;
    // REG_SZ or REG_EXPAND_SZ, unexpanded; one trailing zero character is dropped.
    std::string queryString(const std::string& name) const;
    std::string queryStringOr(const std::string& name, const std::string& fallback) const;
    std::vector<uint8_t> queryBinary(const std::string& name) const;

    void setDword(const std::string& name, DWORD value) const;
    void setString(const std::string& name, const std::string& value) const;
    void setBinary(const std::string& name, const std::vector<uint8_t>& value) const;

    std::vector<std::string> enumSubkeys() const;

    // The try* forms: the access rights are the caller's, joined with the parent's view, and
    // `key` is replaced only on success.
    static LSTATUS tryOpen(const RegKey& parent, const std::string& path, REGSAM access, RegKey& key);
    // Created non-volatile when missing.
    static LSTATUS tryCreate(const RegKey& parent, const std::string& path, REGSAM access, RegKey& key);
    // HKEY_CURRENT_USER of the user the thread impersonates, else of the process's user.
    static LSTATUS tryOpenCurrentUser(REGSAM access, RegKey& key);
    // Deletes a key that has no sub-keys, in the parent's view.
    static LSTATUS tryDeleteKey(const RegKey& parent, const std::string& path);

    // The value's bytes into `buffer` as the system reads them: `size` in and out, `type` and
    // `buffer` may be null (a null buffer only asks whether the value is there and its size).
    LSTATUS tryQuery(const std::string& name, void* buffer, DWORD* size, DWORD* type = nullptr) const;
    // ERROR_INVALID_DATA for a value of another type or, for a DWORD, of another size.
    LSTATUS tryReadDword(const std::string& name, DWORD& value) const;
    // REG_SZ or REG_EXPAND_SZ text, read up to its first zero character. ERROR_MORE_DATA when
    // it has more than `maxBytes` bytes of data.
    LSTATUS tryReadString(const std::string& name, std::string& value, DWORD maxBytes = 2048) const;
    LSTATUS tryWriteDword(const std::string& name, DWORD value) const;
    enum Terminator { kWithTerminator, kWithoutTerminator };
    // REG_SZ, with its terminating zero as readers of REG_SZ data expect, unless asked otherwise.
    LSTATUS tryWriteString(const std::string& name, const std::string& value,
                           Terminator terminator = kWithTerminator) const;
    LSTATUS tryDeleteValue(const std::string& name) const;
    LSTATUS tryCountEntries(DWORD& subkeys, DWORD& values) const;

    HKEY handle() const { return handle_; }
    REGSAM view() const { return view_; }

private:
    // A predefined root, never closed.
    RegKey(HKEY root, REGSAM view) : handle_(root), view_(view) {}
    RegKey(AutoRegistryKey owned, REGSAM view) : handle_(owned.get()), owned_(std::move(owned)), view_(view) {}
    LSTATUS readValue(const std::string& name, Value& value) const;
    struct LocalMachineStandIn;
    static LocalMachineStandIn& localMachineStandIn();

    HKEY handle_ = nullptr;
    AutoRegistryKey owned_;
    REGSAM view_ = 0;
};
