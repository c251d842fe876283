#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The system's data protection and Base64 conversion for the component's protected policy
// values. Failures throw std::runtime_error ("<what> failed, sysError=<code>").
namespace au {

using Bytes = std::vector<uint8_t>;

// No description, no extra entropy, no user interface. For the local machine instead of the
// current user with `machine`.
Bytes protectData(const Bytes& plain, bool machine);
Bytes unprotectData(const Bytes& protectedData);

// Base64 without line breaks; empty input gives empty output without asking the system.
std::string binaryToBase64(const Bytes& data);
Bytes base64ToBinary(const std::string& text);

}  // namespace au
