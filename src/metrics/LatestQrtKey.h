#pragma once

#include <string>
#include <vector>

#include "runtimes/InstalledQuor.h"

// The version text (four components) of the newest runtime in `installed` whose version differs
// from `thisVersion` in its first four components; false when there is none.
bool latestOtherRuntime(std::vector<InstalledQuor> installed, const std::string& thisVersion, std::string& out);

#ifdef _WIN32
// The newest runtime installed before this run in the registry view of the installer of `arch`
// (32 or 64), other than this build's version. Never throws: a failure is logged and gives false.
bool GetLatestQrtKey(int arch, std::string& out);
#endif
