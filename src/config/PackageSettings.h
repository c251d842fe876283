#pragma once

#include <string>

#include "config/InstallConfigData.h"

// What the loaded configuration hands the package install, beside the properties of CMDLINE's
// own making (platform-free rules; the driver calls them).

// MSI_CMDLINE, then a blank and CMDLINE, each when present.
std::string ExtraCommandLine(const InstallConfigData& config);

// The INSTALLDIR setting as given; empty when absent.
std::string InstallDirectorySetting(const InstallConfigData& config);
