#pragma once

#include <objbase.h>

// Initialises COM for the calling thread for its lifetime; uninitialises only when the
// initialisation succeeded (S_OK or S_FALSE), as each success must be balanced.
class ComScope {
public:
    explicit ComScope(DWORD model = COINIT_APARTMENTTHREADED) : result_(CoInitializeEx(nullptr, model)) {}
    ~ComScope() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

    HRESULT result() const { return result_; }

private:
    HRESULT result_;
};
