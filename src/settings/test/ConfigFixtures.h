#pragma once

#include <memory>
#include <string>

#include "settings/Config.h"
#include "settings/ConfigBuilder.h"
#include "settings/PlainTextFileConfigParser.h"

namespace settings_test {

// Parses `text` without validator or mappers, keys without value allowed.
inline std::unique_ptr<settings_impl::Config> parseConfig(const std::string& text) {
    settings_impl::PlainTextFileConfigParser parser(
        std::make_unique<settings_impl::PlainTextFileConfigParser::StringBuffer>(text));
    parser.setAllowKeysWithoutValue(true);
    return parser.parse();
}

}  // namespace settings_test
