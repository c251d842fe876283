#pragma once

#include <oleauto.h>

#include <string>

// Owns one VARIANT and clears it when destroyed or replaced. Copies are deep (VariantCopy).
class ComVariant {
public:
    ComVariant() noexcept { VariantInit(&value_); }
    ~ComVariant() { VariantClear(&value_); }
    ComVariant(const ComVariant& other) : ComVariant() { VariantCopy(&value_, const_cast<VARIANT*>(&other.value_)); }
    ComVariant& operator=(const ComVariant& other) {
        if (this != &other) {
            VariantClear(&value_);
            VariantCopy(&value_, const_cast<VARIANT*>(&other.value_));
        }
        return *this;
    }

    // A variant holding a new COM string with `text`.
    static ComVariant fromString(const std::wstring& text) {
        ComVariant result;
        result.value_.vt = VT_BSTR;
        result.value_.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        return result;
    }

    VARIANT* get() noexcept { return &value_; }
    const VARIANT* get() const noexcept { return &value_; }
    VARTYPE type() const noexcept { return value_.vt; }
    // For calls that fill in a variant: clears the current value first.
    VARIANT* receive() noexcept {
        VariantClear(&value_);
        return &value_;
    }

private:
    VARIANT value_;
};

// Owns one COM string (BSTR) and frees it when destroyed.
class ComBstr {
public:
    ComBstr() noexcept = default;
    explicit ComBstr(const std::wstring& text)
        : value_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    ~ComBstr() { SysFreeString(value_); }
    ComBstr(const ComBstr&) = delete;
    ComBstr& operator=(const ComBstr&) = delete;

    BSTR get() const noexcept { return value_; }
    BSTR* receive() noexcept {
        SysFreeString(value_);
        value_ = nullptr;
        return &value_;
    }
    std::wstring text() const { return value_ ? std::wstring(value_, SysStringLen(value_)) : std::wstring(); }

private:
    BSTR value_ = nullptr;
};
