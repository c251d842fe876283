#pragma once

#include <string>

// What the installer decides and passes when it installs the auto-update component; no
// system calls, so the rules build and are tested on any host.
namespace autoupdate {

// Shared by every version of the component.
extern const char* const kProductCode;
// The first version that keeps its policy in the new (protected) layout.
extern const char* const kNewLayoutVersion;
// Longest "AUVersion" text taken, in bytes: longer ones are treated as unreadable.
const size_t kMaxVersionBytes = 127;

// Both throw std::runtime_error for a version that is not four dotted numbers.
bool isOlderThanBundled(const std::string& installedVersion);
bool isOlderThanNewLayout(const std::string& installedVersion);

// msiexec command lines, each beginning with the quoted msiexec path.
std::string removeCommandLine(const std::string& msiexec);
// The OEM update wins over the disabled setting: it carries OEMUPDATE=1 and no DISABLE=1.
std::string installCommandLine(const std::string& msiexec, const std::string& package, bool oemUpdate, bool enabled);
// The registration program registers the component for this build.
std::string registrationCommandLine(const std::string& program);

}  // namespace autoupdate
