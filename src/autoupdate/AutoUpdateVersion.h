#pragma once

#include <string>

// The installed auto-update component's version: "AUVersion" of HKLM
// regnames::kAutoUpdateKey in the 32-bit view. False when there is none, when it is not
// text, or when it is longer than autoupdate::kMaxVersionBytes (such a value is unreadable,
// never cut short: a truncated version would compare as another one).
bool ReadAUVersion(std::string& version);

// The installed component is older than the first version of the new policy layout (2.8.0.0).
// False when none is installed; throws std::runtime_error for a version that does not parse.
bool IsAUOlderThanQdk8();
