#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>

// The text of one log record, built with << as the log macros write it. It formats the way the
// standard streams do by default (integers in decimal, bool as 1 or 0, characters as
// themselves, floating point as %g, pointers in hex), without the streams: they bring the whole
// locale machinery of the C++ library along, which is bigger than the installer's own code.
class LogText {
public:
    LogText& operator<<(const std::string& text) {
        text_ += text;
        return *this;
    }
    // A null text adds nothing, as a stream would.
    LogText& operator<<(const char* text) {
        if (text) text_ += text;
        return *this;
    }
    LogText& operator<<(char c) {
        text_ += c;
        return *this;
    }
    LogText& operator<<(signed char c) { return *this << static_cast<char>(c); }
    LogText& operator<<(unsigned char c) { return *this << static_cast<char>(c); }
    LogText& operator<<(double value) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", value);
        text_ += buffer;
        return *this;
    }
    LogText& operator<<(const void* pointer) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "0x%llx",
                      static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(pointer)));
        text_ += buffer;
        return *this;
    }
    template <typename T, typename std::enable_if<std::is_integral<T>::value, int>::type = 0>
    LogText& operator<<(T value) {
        text_ += std::to_string(value);
        return *this;
    }
    template <typename T, typename std::enable_if<std::is_enum<T>::value, int>::type = 0>
    LogText& operator<<(T value) {
        return *this << static_cast<typename std::underlying_type<T>::type>(value);
    }

    const std::string& str() const { return text_; }

private:
    std::string text_;
};
