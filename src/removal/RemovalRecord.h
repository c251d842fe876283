#pragma once

#include <cstdint>

#include "scrub/RuntimeEntry.h"

namespace qscrub {

// Where the removal sequence writes down what it did, for the install report's summary.
class RemovalRecord {
public:
    virtual ~RemovalRecord() = default;
    virtual void addKeptVersion(const RuntimeEntry& entry) = 0;
    virtual void addUninstalledVersion(const RuntimeEntry& entry, int32_t exitCode) = 0;
    virtual void setIsDRS() = 0;
    virtual void setIsIgnoredByUser() = 0;
    // The sequence stopped on a failure once the out-of-date runtimes were known.
    virtual void setIsInterrupted() = 0;
};

}  // namespace qscrub
