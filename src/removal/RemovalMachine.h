#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scrub/RuntimeEntry.h"

namespace qscrub {

// What the removal sequence asks of the machine: the out-of-date runtimes, the deployment rule
// set, and the uninstall of one runtime. Failures of findOutOfDate (no network, a bad
// document) are thrown.
class RemovalMachine {
public:
    virtual ~RemovalMachine() = default;
    // The installed runtimes that the latest-version data marks as out of date for `current`,
    // ascending by version; recommended ones carry RuntimeEntry::kRecommendedForRemoval.
    virtual std::vector<RuntimeEntry> findOutOfDate(const std::string& current) = 0;
    // Whether the organisation's deployment rule set file exists.
    virtual bool deploymentRuleSetPresent() = 0;
    // Uninstalls `entry`; true when it was removed. `exitCode` receives the uninstaller's exit
    // code and stays as it was when no attempt could be made.
    virtual bool uninstall(const RuntimeEntry& entry, int32_t& exitCode) = 0;
};

}  // namespace qscrub
