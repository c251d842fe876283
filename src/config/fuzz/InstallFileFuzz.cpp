// An install configuration file with a command line: the input up to its first NUL is the
// file's text, each later NUL starts another argument. The file is named first on the command
// line, so the arguments that follow may override it, or name another file.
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
    const size_t fileEnd = input.find('\0');
    const std::string fileText = input.substr(0, fileEnd);
    std::vector<std::string> arguments{"C:\\qrtoffline.exe", std::string("INSTALLCFG=") + MergeProperties::kInstallFile};
    size_t start = fileEnd;
    while (start != std::string::npos) {
        const size_t end = input.find('\0', start + 1);
        arguments.push_back(input.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1));
        start = end;
    }
    MergeProperties::loadAndCheck(arguments, &fileText);
    return 0;
}
