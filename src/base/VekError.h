#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "SourceLocation.h"

// Wraps a standard error class and prefixes its message with the place it was raised:
// "file(line) at function(): message".
template <class T>
class VekError : public T {
public:
    VekError(const T& error, const SourceLocation& where)
        : T(error), message_(describe(error, where)) {}

    const char* what() const noexcept override { return message_.c_str(); }

private:
    static std::string describe(const T& error, const SourceLocation& where) {
        std::string text(fileNamePart(where.file));
        text += "(" + std::to_string(where.line) + ") at " + where.function + "(): ";
        text += error.what();
        return text;
    }

    std::string message_;
};

template <class T>
[[noreturn]] void throwVekError(const T& error, const SourceLocation& where) {
    throw VekError<T>(error, where);
}

#define QRT_THROW(error) throwVekError((error), QRT_HERE)
