#pragma once

#include <string>

#include "removal/RemovalMachine.h"

namespace qscrub {

// The removal's steps on this machine: the latest-version document from the product's web
// site, the deployment rule set file under the Windows folder, and msiexec.
class SystemRemovalMachine : public RemovalMachine {
public:
    // "<Windows folder>\Kiv\Quor\Deployment\DeploymentRuleSet.qar"
    static std::string deploymentRuleSetPath();

    std::vector<RuntimeEntry> findOutOfDate(const std::string& current) override;
    bool deploymentRuleSetPresent() override;
    bool uninstall(const RuntimeEntry& entry, int32_t& exitCode) override;
};

}  // namespace qscrub
