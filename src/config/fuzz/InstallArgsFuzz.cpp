// An argument vector for the install configuration's merge: the input split at every NUL into
// arguments after the program path, matched against the installer's key table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "MergeProperties.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    MergeProperties::prepareHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> arguments{"C:\\qrtoffline.exe"};
    size_t start = 0;
    while (true) {
        const size_t end = input.find('\0', start);
        arguments.push_back(input.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    MergeProperties::loadAndCheck(arguments, nullptr);
    return 0;
}
