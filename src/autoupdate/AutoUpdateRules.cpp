/*
 * Compares component versions and builds the msiexec and registration command lines from the
 * arguments and build constants alone, quoting each path because it may contain spaces.
 */
#include "AutoUpdateRules.h"

#include "base/Tstrings.h"
#include "version/ThisBuild.h"
#include "version/Version.h"

namespace autoupdate {

const char* const kProductCode = "{5E2D91C8-0B7F-4C3A-9D66-A1E8F0B47C23}";
const char* const kNewLayoutVersion = "2.8.0.0";

bool isOlderThanBundled(const std::string& installedVersion) {
    return VersionDetails(installedVersion) < VersionDetails(ThisBuild::kAutoUpdateVersion);
}

bool isOlderThanNewLayout(const std::string& installedVersion) {
    return VersionDetails(installedVersion) < VersionDetails(kNewLayoutVersion);
}

std::string removeCommandLine(const std::string& msiexec) {
    return tstrings::format("\"%s\" /x %s /qn", msiexec.c_str(), kProductCode);
}

std::string installCommandLine(const std::string& msiexec, const std::string& package, bool oemUpdate, bool enabled) {
    // Without an OEM update and with enabled false this gives DISABLE=1 ALLUSERS=1.
    const char* properties = oemUpdate ? "ALLUSERS=1 OEMUPDATE=1" : enabled ? "ALLUSERS=1" : "DISABLE=1 ALLUSERS=1";
    return tstrings::format("\"%s\" /i \"%s\" %s /qn", msiexec.c_str(), package.c_str(), properties);
}

std::string registrationCommandLine(const std::string& program) {
    return tstrings::format("\"%s\" -r qrt %s", program.c_str(), ThisBuild::kFullVersion);
}

}  // namespace autoupdate
