#include "QuorScrub.h"

#include "base/InstallResult.h"

namespace qscrub {

std::string QuorScrub::uninstallArguments(const std::string& productCode) {
    return "REBOOT=Suppress /x " + productCode + " /qn";
}

// The engine's restart-required answer means done here as for an install.
bool QuorScrub::isSuccessExitCode(int32_t exitCode) {
    return exitCode == 0 || exitCode == installresult::kRestartRequired;
}

}  // namespace qscrub
