#pragma once

#include <cstdint>
#include <string>

#include "version/Version.h"

// Which Quor product a build or an installation is: runtime or development kit, its
// architecture and its version.
struct ProductId {
    static constexpr const char* kRuntimePrefix = "qrt";
    static constexpr const char* kDevelopmentKitPrefix = "qdk";

    ProductId(bool runtime, int32_t bits, const QuorVersionDetails& productVersion)
        : isRuntime(runtime), arch(bits), prefix(runtime ? kRuntimePrefix : kDevelopmentKitPrefix),
          version(productVersion) {}

    bool isRuntime;
    int32_t arch;  // 32 or 64
    std::string prefix;
    QuorVersionDetails version;
};
