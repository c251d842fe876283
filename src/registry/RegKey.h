#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// A registry key opened in a chosen view (default, 32-bit or 64-bit); keys opened from it
// inherit the view. Every failure but close throws std::runtime_error (wrapped in VekError)
// whose message is "<name> (<operation>) error: <detail>".
class RegKey {
public:
    enum Mode { kRead = 0, kWrite = 1 };

    static const RegKey& hklm();
    static const RegKey& hklm32();
    static const RegKey& hklm64();
    static const RegKey& hkcu();
    static const RegKey& hkcu32();
    static const RegKey& hkcu64();

    // Read: KEY_READ. Write: created when missing, with rights to read, set values and create sub-keys.
    static RegKey open(const RegKey& parent, const std::string& path, Mode mode = kRead);
    // Whether `path` opens for reading.
    static bool exists(const RegKey& parent, const std::string& path);

    RegKey(RegKey&& other) noexcept;
    RegKey& operator=(RegKey&& other) noexcept;
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;
    ~RegKey();

    // Closes an owned handle; a failure is logged, not thrown. Closing twice is harmless.
    void close() noexcept;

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

    HKEY handle() const { return handle_; }
    REGSAM view() const { return view_; }

private:
    RegKey(HKEY handle, bool owned, REGSAM view) : handle_(handle), owned_(owned), view_(view) {}
    LSTATUS readValue(const std::string& name, Value& value) const;

    HKEY handle_ = nullptr;
    bool owned_ = false;
    REGSAM view_ = 0;
};
