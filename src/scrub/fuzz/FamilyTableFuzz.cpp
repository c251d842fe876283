#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "scrub/FamilyTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const qscrub::FamilyTable table = qscrub::FamilyTable::read(text);
        // The rule over a few installed versions, so that every family read is also used.
        std::vector<RuntimeEntry> installed;
        for (const char* version : {"1.6.0_20", "1.7.0_45", "1.7.0_80", "1.8.0_51"})
            installed.emplace_back(QuorVersionDetails(version), 64);
        table.outOfDate(installed, QuorVersionDetails("1.8.0_51"));
    } catch (const std::runtime_error&) {
        // A version that does not parse ends the reading: the documented outcome.
    }
    return 0;
}
