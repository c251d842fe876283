#pragma once

#include <memory>
#include <string>

#include "settings/Config.h"
#include "settings/IConfigParserCallback.h"

namespace settings_impl {

class ConfigValidator;
class IParserErrorListener;
class KeyMapperChain;

// The parser callback that fills a configuration: keys through the mapper chain, values through
// the validator, the last line of a key winning. Malformed lines go to the listener as
// "\"<text of the code>\" at line <n>; char <n>".
class ConfigBuilder : public IConfigParserCallback {
public:
    ConfigBuilder(const ConfigValidator* validator, const KeyMapperChain* mappers, IParserErrorListener* listener)
        : validator_(validator), mappers_(mappers), listener_(listener) {}

    bool onComment(const IParserCursor& cursor, const std::string& text) override;
    // 300 when stored; 303 for a key the validator does not know; 304 for a value it refuses.
    int32_t onEntry(const IParserCursor& cursor, const std::string& key, const std::string* value) override;
    void onError(const IParserCursor& cursor, int32_t code) override;

    // Hands the entries over; the builder is empty afterwards.
    std::unique_ptr<Config> getConfig();

    static std::string errorMessage(const IParserCursor& cursor, int32_t code);

private:
    std::unique_ptr<ConfigValue> makeValue(const std::string& key, const std::string& text) const;

    const ConfigValidator* validator_;
    const KeyMapperChain* mappers_;
    IParserErrorListener* listener_;
    Config::Entries entries_;
};

}  // namespace settings_impl
