#pragma once

#include <memory>

namespace settings_impl {

class Config;
class ConfigValidator;
class IParserErrorListener;
class KeyMapperChain;

// A configured, one-shot reader of a settings text. The validator, key mappers and listener
// are borrowed; they must outlive parse().
class IConfigParser {
public:
    virtual ~IConfigParser() = default;
    virtual void setValidator(const ConfigValidator* validator) = 0;
    virtual void setKeyMapper(const KeyMapperChain* mappers) = 0;
    virtual void setErrorListener(IParserErrorListener* listener) = 0;
    virtual void setStopOnError(bool stop) = 0;
    virtual void setAllowKeysWithoutValue(bool allow) = 0;
    // A new configuration, or null when a line failed in stop-on-error mode.
    virtual std::unique_ptr<Config> parse() = 0;
};

}  // namespace settings_impl
