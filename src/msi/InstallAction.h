#pragma once

#include <map>
#include <string>

namespace msi {

// Receives the package engine's UI messages during an install.
class Callback {
public:
    virtual ~Callback() = default;
    // `type` is the message type (the high byte of the engine's word), `subtype` its low 24 bits.
    virtual void handle(unsigned type, unsigned subtype, const std::string& text) = 0;
};

// One package install request, filled by the driver and carried out by the package engine.
struct InstallAction {
    // Public properties, passed on the command line in name order; a later write replaces an
    // earlier one.
    std::map<std::string, std::string> properties;
    // Free text placed before the properties.
    std::string extraCommandLine;
    // The engine's internal UI level for the call; 2 shows no UI.
    int uiLevel = 2;
    // Receives the engine's messages; may be null.
    Callback* callback = nullptr;
    // The package log; empty means none.
    std::string logPath;
    std::string packagePath;
};

}  // namespace msi
