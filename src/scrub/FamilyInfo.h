#pragma once

#include "version/Version.h"

namespace qscrub {

// What the latest-version document says about one runtime family (such as 1.7.0): its newest
// version, the oldest version still considered safe, and the range in which an older runtime is
// recommended for removal.
struct FamilyInfo {
    QuorVersionDetails id;
    QuorVersionDetails latest;
    QuorVersionDetails baseline;
    QuorVersionDetails min;
    QuorVersionDetails max;
};

}  // namespace qscrub
