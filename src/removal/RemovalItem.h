#pragma once

#include <vector>

#include "scrub/RuntimeEntry.h"

namespace qscrub {

// One out-of-date runtime offered for removal, and whether it is chosen.
struct RemovalItem {
    bool checked;
    RuntimeEntry entry;
};

using RemovalList = std::vector<RemovalItem>;

}  // namespace qscrub
