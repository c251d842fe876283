#pragma once

#include <cstdint>
#include <string>

#include "version/Version.h"

namespace qscrub {

// The product codes an installed runtime may be registered under, in the order the uninstaller
// tries them: the usual code, then (outside 1.4.2 to 1.6.0_9) the family-form codes from the
// runtime's update number down to 0. Made one at a time, because the update number comes from
// the registry: a huge one must cost neither memory nor hours of tool runs, so the family form
// is tried for updates 999 to 0 at most.
class ProductCodeSequence {
public:
    static constexpr int32_t kHighestFamilyUpdate = 999;

    // Throws std::runtime_error for a version that does not parse or lies below 1.4.2, before
    // any code is given.
    ProductCodeSequence(const std::string& version, int arch);

    // The next code to try; false once every code was given.
    bool next(std::string& code);

private:
    const QuorVersionDetails version_;
    const int arch_;
    const std::string usualCode_;
    bool usualGiven_ = false;
    // The update number of the next family-form code; below 0 when there is none left.
    int32_t nextUpdate_;
};

}  // namespace qscrub
