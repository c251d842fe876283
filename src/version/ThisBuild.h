#pragma once

#include <string>

// The one runtime build this installer carries.
struct ThisBuild {
    static constexpr const char* kPrefix = "qrt";
    static constexpr const char* kVersion = "1.8.0_51";
    static constexpr const char* kFullVersion = "1.8.0_51-b16";
    static constexpr int kBuildNumber = 16;
    static constexpr const char* kAutoUpdateVersion = "2.8.51.16";

    // 32 in a 32-bit process, 64 otherwise.
    static int arch();
    static bool isRunning64Bit() { return arch() == 64; }
};
