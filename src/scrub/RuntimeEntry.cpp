/*
 * Formats an entry for reports and logs; versionText drops the build.
 */
#include "RuntimeEntry.h"

std::string RuntimeEntry::versionText() const { return toString(truncated(version, kWithoutBuild)); }

std::string RuntimeEntry::displayText() const { return displayName(version, arch); }
