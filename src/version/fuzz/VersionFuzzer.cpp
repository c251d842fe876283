// Version texts come from the registry and from downloaded documents: any bytes must either
// parse into a value whose text form parses back to the same value, or be refused with an error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "version/Version.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const QuorVersionDetails runtime(text);
        if (runtime.major() <= 0 || runtime.minor() <= 0) std::abort();
        if (QuorVersionDetails(toString(runtime)) != runtime) std::abort();
        displayName(runtime, 64);
        (void)(truncated(runtime, kFamily) < runtime);
    } catch (const std::runtime_error&) {
    }
    try {
        const VersionDetails fourPart(text);
        (void)(fourPart < fourPart);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
