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
    // and once the tool has run, whatever its exit code, removes the product's uninstall
    // registration key in the runtime's own registry view (64-bit or 32-bit). When the tool
    // cannot be started the key stays: the runtime is still installed and keeps its entry in
    // the list of installed programs.
    static bool uninstallProduct(const std::string& productCode, bool is64, int32_t& exitCode);
#endif
};

}  // namespace qscrub
