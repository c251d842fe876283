/*
 * Hands out product codes one per call. The constructor prepares the usual code and the first
 * update number; next() gives that code once, then builds family-form codes while nextUpdate_
 * counts down to 0.
 */
#include "ProductCodeSequence.h"

#include <algorithm>

#include "QCleaner.h"

namespace qscrub {

namespace {

// Runtimes from 1.4.2 up to 1.6.0_9 were only ever registered under the usual code.
bool hasOnlyTheUsualCode(const QuorVersionDetails& version) {
    return QuorVersionDetails("1.4.2") <= version && version < QuorVersionDetails("1.6.0_10");
}

}  // namespace

// For 1.8.0_51 the count starts at 51, which makes 53 codes in all. For 1.6.0_9 it is -1, so only
// the usual code is given.
ProductCodeSequence::ProductCodeSequence(const std::string& version, int arch)
    : version_(version),
      arch_(arch),
      usualCode_(QCleaner::getProductGUID(version, arch, false)),
      nextUpdate_(hasOnlyTheUsualCode(version_) ? -1 : std::min(version_.update(), kHighestFamilyUpdate)) {}

bool ProductCodeSequence::next(std::string& code) {
    if (!usualGiven_) {
        usualGiven_ = true;
        code = usualCode_;
        return true;
    }
    if (nextUpdate_ < 0) return false;
    const std::string release = std::to_string(version_.major()) + "." + std::to_string(version_.minor()) + "." +
                                std::to_string(version_.micro()) + "_" + std::to_string(nextUpdate_--);
    code = QCleaner::getProductGUID(release, arch_, true);
    return true;
}

}  // namespace qscrub
