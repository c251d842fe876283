#pragma once

#include <string>

// The one runtime build this installer carries. The choices that differ between the 32-bit and
// the 64-bit installer take the architecture (32 or 64) as a parameter, so that either build's
// choices can be checked from the other.
struct ThisBuild {
    static constexpr const char* kPrefix = "qrt";
    static constexpr const char* kVersion = "1.8.0_51";
    static constexpr const char* kFullVersion = "1.8.0_51-b16";
    static constexpr int kBuildNumber = 16;
    static constexpr const char* kAutoUpdateVersion = "2.8.51.16";

    // 32 in a 32-bit process, 64 otherwise.
    static int arch();
    static bool isRunning64Bit() { return arch() == 64; }

    // The name of the per-user folder that caches the package of the installer of `arch`:
    // "qrt1.8.0_51", with "_x64" after it for 64.
    static std::string cacheFolderName(int arch);
    // Whether the completion page of the installer of `arch` may offer the browser verification
    // page: the 64-bit installer never does.
    static bool offersVerifyPage(int arch) { return arch != 64; }
    // Whether the installer of `arch` acts on the runtime package's browser restart requests
    // (offers the restart, closes and restarts the browsers): the 64-bit installer only clears them.
    static bool restartsBrowsers(int arch) { return arch != 64; }
};
