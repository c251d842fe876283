#pragma once

#include <windows.h>

#include "config/ConfigMessages.h"

// The configuration's messages from a module's string table, in the language the system picks.
class ModuleConfigMessages : public ConfigMessages {
public:
    explicit ModuleConfigMessages(HINSTANCE module) : module_(module) {}
    std::string text(unsigned id) const override;

private:
    HINSTANCE module_;
};
