#pragma once

#include <map>
#include <string>

#include "config/ConfigMessages.h"

// Messages for tests: "<id> %s" for every id unless the test sets a text of its own.
class TableConfigMessages : public ConfigMessages {
public:
    std::string text(unsigned id) const override {
        const auto found = texts.find(id);
        return found != texts.end() ? found->second : std::to_string(id) + " %s";
    }

    std::map<unsigned, std::string> texts;
};
