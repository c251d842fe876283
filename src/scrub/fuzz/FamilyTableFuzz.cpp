// The latest-version document read as the removal reads it, and the out-of-date rule over an
// inventory that holds the installer's own release, older and newer runtimes of the families
// the document may list. Aborts when the rule's answer breaks one of its properties.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Logger.h"
#include "scrub/FamilyTable.h"
#include "version/ThisBuild.h"

namespace {

void require(bool condition, const char* property) {
    if (condition) return;
    std::fprintf(stderr, "broken property: %s\n", property);
    std::abort();
}

bool sameRelease(const QuorVersionDetails& a, const QuorVersionDetails& b) {
    return truncated(a, kWithoutBuild) == truncated(b, kWithoutBuild);
}

std::vector<RuntimeEntry> inventory() {
    std::vector<RuntimeEntry> installed;
    for (const char* version : {"1.6.0_20", "1.6.0_45", "1.7.0_01", "1.7.0_45", "1.7.0_80", "1.7.0_81-b02",
                                "1.8.0_20-b26", "1.8.0_51-b03", "1.8.0_51-b16", "1.8.0_60", "1.9.0_04", "1.5.0_10"})
        for (const int bits : {32, 64}) installed.emplace_back(QuorVersionDetails(version), bits);
    return installed;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Logger::instance() = Logger(std::string());  // no log file while fuzzing
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<RuntimeEntry> installed = inventory();
    static const QuorVersionDetails current(ThisBuild::kFullVersion);
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const qscrub::FamilyTable table = qscrub::FamilyTable::read(text);
        const std::vector<RuntimeEntry> outdated = table.outOfDate(installed, current);
        size_t expected = 0;
        for (const RuntimeEntry& entry : installed) {
            const qscrub::FamilyInfo* family = table.find(entry.version);
            if (!sameRelease(entry.version, current) && family && family->baseline > entry.version) ++expected;
        }
        require(outdated.size() == expected, "every runtime below its family's baseline is out of date");
        for (size_t i = 0; i < outdated.size(); ++i) {
            const RuntimeEntry& entry = outdated[i];
            require(!sameRelease(entry.version, current), "the installer's own release is never out of date");
            const qscrub::FamilyInfo* family = table.find(entry.version);
            require(family != nullptr, "an out-of-date runtime's family is listed");
            require(entry.version < family->baseline, "an out-of-date runtime is below its family's baseline");
            bool listed = false;
            for (const RuntimeEntry& candidate : installed) listed = listed || candidate.isSameRuntime(entry);
            require(listed, "an out-of-date runtime is an installed one");
            require(((entry.flags & RuntimeEntry::kRecommendedForRemoval) != 0) == table.isRecommended(entry.version),
                    "the removal is recommended exactly in the family's first range");
            require(i == 0 || !(entry.version < outdated[i - 1].version), "the runtimes come in ascending order");
        }
    } catch (const std::runtime_error& error) {
        // A version that does not parse ends the reading: the documented outcome.
        QRT_LOG_CAUGHT(error);
    }
    return 0;
}
