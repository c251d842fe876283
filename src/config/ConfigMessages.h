#pragma once

#include <string>

// The string table the configuration's messages come from (ConfigErrorMessages.h names them).
class ConfigMessages {
public:
    virtual ~ConfigMessages() = default;
    // Message `id` in UTF-8; empty when the table has none.
    virtual std::string text(unsigned id) const = 0;
};
