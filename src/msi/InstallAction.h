#pragma once

#include <map>
#include <string>

namespace msi {

// One package install request, filled by the driver and carried out by the package engine.
struct InstallAction {
    // Public properties, passed on the command line in name order; a later write replaces an
    // earlier one.
    std::map<std::string, std::string> properties;
    // Free text placed before the properties.
    std::string extraCommandLine;
    // The engine's internal UI level for the call; 2 shows no UI.
    int uiLevel = 2;
    // The package log; empty means none.
    std::string logPath;
    std::string packagePath;
};

}  // namespace msi
