#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qscrub {

// Removes one installed runtime by running the Windows Installer tool on its product code.
// Runtimes of different eras were registered under different code forms, so the usual form is
// tried first and, outside 1.4.2 to 1.6.0_9, the family form over every lower update number.
class QuorScrub {
public:
    // What uninstallQRTVersion reports when the tool could not be started at all.
    static constexpr int32_t kCannotStart = -1;

    // The product codes tried for a version and architecture, in order: the usual code, then
    // (outside 1.4.2 to 1.6.0_9) the family-form codes for the update number down to 0. Throws
    // std::runtime_error for versions below 1.4.2 or that do not parse.
    static std::vector<std::string> productCodesToTry(const std::string& version, int arch);

    // The tool's arguments for one product code: "REBOOT=Suppress /x <code> /qn".
    static std::string uninstallArguments(const std::string& productCode);

    // Whether the tool's exit code means removed: 0, or 3010 (removed, restart required).
    static bool isSuccessExitCode(int32_t exitCode);

#ifdef _WIN32
    // Removes the runtime `version` ("1.7.0_45") of that architecture. True when removed.
    // `exitCode` (may be null) receives the tool's exit code of the last attempt, kCannotStart
    // when the tool could not be started, and stays 0 when no attempt was made (the runtime's
    // registry key is absent). Versions below 1.4.2 throw.
    static bool uninstallQRTVersion(const std::string& version, bool is64, int32_t* exitCode);

    // Runs "msiexec.exe REBOOT=Suppress /x <code> /qn" once, from the system's installer folder,
    // and removes the product's uninstall registration key afterwards, whatever the outcome.
    static bool uninstallProduct(const std::string& productCode, int32_t& exitCode);
#endif
};

}  // namespace qscrub
