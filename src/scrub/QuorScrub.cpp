/*
 * Builds the arguments for a silent Windows Installer removal and judges its exit code.
 */
#include "QuorScrub.h"

namespace qscrub {

std::string QuorScrub::uninstallArguments(const std::string& productCode) {
    return "REBOOT=Suppress /x " + productCode + " /qn";
}

// 3010 means success with a restart still required.
bool QuorScrub::isSuccessExitCode(int32_t exitCode) { return exitCode == 0 || exitCode == 3010; }

}  // namespace qscrub
