/*
 * Keeps one configuration and changes it by loading, merging and removing. Each change builds a
 * complete new Config and then replaces config_, so a failure in between keeps the old one, and a
 * reference taken from config() is invalid after the replacement. During a load the Context
 * listens to its own parser: reportError fills errorLines_, and load reads it after parsing.
 */
#include "settings/Context.h"

#include <cstdio>

#include "base/VekError.h"
#include "settings/ConfigFileWriter.h"
#include "settings/ConfigOperations.h"
#include "settings/ConfigPath.h"
#include "settings/Exception.h"
#include "settings/SettingsPlatform.h"

namespace settings_impl {

const char* const Context::kRuntimeFileSuffix = "\\Ostrane\\Quor\\quor.settings.cfg";

Context::Context()
    : config_(std::make_unique<Config>()), path_(settings_platform::commonAppDataFolder() + kRuntimeFileSuffix) {}

void Context::loadFile(const std::string& path, const LoadOptions& options) {
    const ConfigPath file = ConfigPath(path).makeCanonical();
    load(std::make_unique<PlainTextFileConfigParser::FileBuffer>(file), options);
}

void Context::loadText(const std::string& text, const LoadOptions& options) {
    load(std::make_unique<PlainTextFileConfigParser::StringBuffer>(text), options);
}

void Context::load(std::unique_ptr<PlainTextFileConfigParser::IBuffer> buffer, const LoadOptions& options) {
    PlainTextFileConfigParser parser(std::move(buffer));
    parser.setErrorListener(this);
    parser.setValidator(options.validator);
    parser.setKeyMapper(options.mappers);
    parser.setStopOnError(options.stopOnError);
    parser.setAllowKeysWithoutValue(options.allowKeysWithoutValue);
    // Must come before parse, since reportError adds lines during it and a leftover line would
    // raise 313 after a good load.
    errorLines_.clear();
    const std::unique_ptr<Config> parsed = parser.parse();
    // Merging before the 313 is raised keeps the good lines; a null result leaves config_ as it
    // was.
    if (parsed) config_ = mergeConfigs(*config_, *parsed);
    if (!errorLines_.empty()) QRT_THROW(settings::Exception(settings::kMalformedText));
}

void Context::merge(const Context& other) { config_ = mergeConfigs(*config_, *other.config_); }

void Context::removeKey(const std::string& key) { config_ = removeKeys(*config_, {key}); }

void Context::saveFile(const std::string& path) const {
    ConfigFileWriter::save(*config_, ConfigPath(path).makeCanonical());
}

bool Context::equals(const Context& other) const {
    return config_ == other.config_ || configsEqual(*config_, *other.config_);
}

void Context::reportError(const IParserCursor& cursor, const std::string& message) {
    // Recorded before the throw, so load still sees the bad line if the parser catches the
    // exception.
    errorLines_.push_back(cursor.line);
    std::fprintf(stderr, "Error reading config file: %s\n", message.c_str());
    QRT_THROW(settings::Exception(settings::kMalformedText));
}

}  // namespace settings_impl
