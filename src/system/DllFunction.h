#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "Dll.h"
#include "base/VekError.h"

// A function of a library that may not export it (older Windows versions). Creating it never
// fails for a missing export; converting it to the function pointer type T does.
template <class T>
class DllFunction {
public:
    DllFunction(Dll library, std::string name)
        : library_(std::move(library)), name_(std::move(name)), address_(library_.functionAddress(name_)) {}

    bool available() const { return address_ != nullptr; }
    const std::string& name() const { return name_; }

    operator T() const {
        if (!address_)
            throwVekError(std::runtime_error("function " + name_ + " is not available"),
                          SourceLocation{__FILE__, static_cast<unsigned>(__LINE__), __PRETTY_FUNCTION__});
        return reinterpret_cast<T>(reinterpret_cast<void*>(address_));
    }

private:
    Dll library_;
    std::string name_;
    FARPROC address_;
};
