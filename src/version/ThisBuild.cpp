#include "ThisBuild.h"

int ThisBuild::arch() {
    // The bitness of this process is fixed when it is compiled.
    return sizeof(void*) == 4 ? 32 : 64;
}

std::string ThisBuild::cacheFolderName(int arch) {
    return std::string(kPrefix) + kVersion + (arch == 64 ? "_x64" : "");
}
