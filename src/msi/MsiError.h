#pragma once

#include <exception>
#include <string>

namespace msi {

// A failed package engine call: its result code and "<prefix>. MSI error [code](<engine text>)".
class Error : public std::exception {
public:
    Error(unsigned code, const std::string& prefix);
    const char* what() const noexcept override { return message_.c_str(); }
    unsigned code() const { return code_; }

private:
    unsigned code_;
    std::string message_;
};

}  // namespace msi
