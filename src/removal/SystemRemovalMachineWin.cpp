/*
 * Carries out the removal's steps by handing them to the version data, file and uninstall helpers,
 * keeping no state between calls. Errors thrown by the helpers pass through to the sequence, which
 * catches them.
 */
#include "removal/SystemRemovalMachine.h"

#include "scrub/LatestVersionData.h"
#include "scrub/QuorScrub.h"
#include "system/FileUtils.h"
#include "system/SysInfo.h"

namespace qscrub {

std::string SystemRemovalMachine::deploymentRuleSetPath() {
    return SysInfo::getWindowsDir() + "\\Kiv\\Quor\\Deployment\\DeploymentRuleSet.qar";
}

std::vector<RuntimeEntry> SystemRemovalMachine::findOutOfDate(const std::string& current) {
    return LatestVersionData::findOutOfDate(current);
}

bool SystemRemovalMachine::deploymentRuleSetPresent() { return FileUtils::exists(deploymentRuleSetPath()); }

bool SystemRemovalMachine::uninstall(const RuntimeEntry& entry, int32_t& exitCode) {
    // The second argument is true only for an arch of 64, so 32 gives false. The exit code is
    // passed by address, into the caller's own variable.
    return QuorScrub::uninstallQRTVersion(entry.versionText(), entry.arch == 64, &exitCode);
}

}  // namespace qscrub
