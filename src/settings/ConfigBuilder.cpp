/*
 * Collects parsed lines into a Config. For each entry the key is mapped first, then the value is
 * made under the mapped key and stored; getConfig() moves the collected entries out. Mappers,
 * validator and listener may each be null, which skips that step.
 */
#include "settings/ConfigBuilder.h"

#include "base/Logger.h"
#include "settings/ConfigValidator.h"
#include "settings/Exception.h"
#include "settings/IParserErrorListener.h"
#include "settings/KeyMapperChain.h"

namespace settings_impl {
namespace {

const char* codeText(int32_t code) {
    switch (code) {
        case settings::kKeyWithoutValue: return "Key without value";
        case settings::kEmptyKey: return "Empty key";
        case settings::kInvalidKey: return "Invalid key";
        case settings::kInvalidValue: return "Invalid value";
        case settings::kInvalidComment: return "Invalid comment";
        default: return "Unknown error";
    }
}

}  // namespace

std::string ConfigBuilder::errorMessage(const IParserCursor& cursor, int32_t code) {
    return std::string("\"") + codeText(code) + "\" at line " + std::to_string(cursor.line + 1ull) + "; char " +
           std::to_string(cursor.character + 1ull);
}

bool ConfigBuilder::onComment(const IParserCursor&, const std::string&) { return true; }

std::unique_ptr<ConfigValue> ConfigBuilder::makeValue(const std::string& key, const std::string& text) const {
    if (validator_) return validator_->makeValue(key, text.c_str());
    return ConfigValue::fromText(kTextValue, text);
}

int32_t ConfigBuilder::onEntry(const IParserCursor&, const std::string& key, const std::string* value) {
    const std::string mapped = mappers_ ? mappers_->mapKey(key) : key;
    if (!value) {
        // A line without a value also drops the value an earlier line gave this key; the validator
        // is not asked.
        entries_[mapped].reset();
        return settings::kAccepted;
    }
    std::unique_ptr<ConfigValue> made;
    try {
        // Made before entries_ is touched, so a refused value leaves an earlier one for the same
        // key in place.
        made = makeValue(mapped, *value);
    } catch (const ConfigValidator::InavlidKeyError& e) {
        QRT_LOG_CAUGHT(e);
        return settings::kInvalidKey;
    } catch (const ConfigValidator::InavlidValueError& e) {
        QRT_LOG_CAUGHT(e);
        return settings::kInvalidValue;
    } catch (const settings::Exception& e) {
        QRT_LOG_CAUGHT(e);
        return settings::kInvalidValue;
    }
    entries_[mapped] = std::move(made);
    return settings::kAccepted;
}

void ConfigBuilder::onError(const IParserCursor& cursor, int32_t code) {
    if (listener_) listener_->reportError(cursor, errorMessage(cursor, code));
}

std::unique_ptr<Config> ConfigBuilder::getConfig() {
    auto config = std::make_unique<Config>(std::move(entries_));
    // A moved-from map is valid but its content is unspecified, so it is cleared before the
    // builder can be filled again.
    entries_.clear();
    return config;
}

}  // namespace settings_impl
