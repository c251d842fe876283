#pragma once

#include <string>

// The decisions of the existing-installation checks that need no system.

// The leading decimal number of a "BuildNumber" text; 0 when it has none. Digits past what an
// int holds count as a very new build.
int leadingBuildNumber(const std::string& text);

// Whether installing `thisVersion` over the newest installed runtime `newestVersion` moves to a
// newer family (first two components).
bool isFamilyUpgrade(const std::string& thisVersion, const std::string& newestVersion);
