#pragma once

#include <cstdint>
#include <string>

namespace qscrub {

// Removes one installed runtime by running the Windows Installer tool on its product code.
// Runtimes of different eras were registered under different code forms, so the codes of
// ProductCodeSequence are tried in turn until one removes it.
class QuorScrub {
public:
    // What uninstallQRTVersion reports when the tool could not be started at all.
    static constexpr int32_t kCannotStart = -1;
    // The tool's answers that decide what happens next: the product is not installed
    // (ERROR_UNKNOWN_PRODUCT), another install holds the engine (ERROR_INSTALL_ALREADY_RUNNING).
    static constexpr int32_t kUnknownProduct = 1605;
    static constexpr int32_t kAnotherInstallRunning = 1618;

    // The tool's arguments for one product code: "REBOOT=Suppress /x <code> /qn".
    static std::string uninstallArguments(const std::string& productCode);

    // Whether the tool's exit code means removed: 0, or 3010 (removed, restart required).
    static bool isSuccessExitCode(int32_t exitCode);

#ifdef _WIN32
    // Removes the runtime `version` ("1.7.0_45") of that architecture. True when removed.
    // The product codes are tried in turn until one removes it; another install holding the
    // engine (1618) or a tool that cannot be started ends the tries. `exitCode` (may be null)
    // receives the code that says what happened: the success code when removed, otherwise the
    // first answer other than 1605 (unknown product), or 1605 when every code got that answer;
    // kCannotStart when the tool could not be started, and it stays 0 when no attempt was made
    // (the runtime's registry key is absent). Versions below 1.4.2 throw.
    static bool uninstallQRTVersion(const std::string& version, bool is64, int32_t* exitCode);

    // Runs "msiexec.exe REBOOT=Suppress /x <code> /qn" once, from the system's installer folder.
    // When the tool removed the product (0, 3010) or does not know it (1605), the product's
    // uninstall registration key goes, in the runtime's own registry view (64-bit or 32-bit).
    // Any other answer, or a tool that cannot be started, leaves the key: the runtime is still
    // installed and keeps its entry in the list of installed programs.
    static bool uninstallProduct(const std::string& productCode, bool is64, int32_t& exitCode);
#endif
};

}  // namespace qscrub
