#pragma once

#include <memory>
#include <string>
#include <vector>

#include "settings/Config.h"
#include "settings/IParserErrorListener.h"
#include "settings/PlainTextFileConfigParser.h"

namespace settings_impl {

class ConfigValidator;
class KeyMapperChain;

// One configuration as the operation table hands it out: the configuration, the runtime
// configuration file's path and the malformed lines of the last load. It is the error
// listener of its own loads.
class Context : public IParserErrorListener {
public:
    static const char* const kRuntimeFileSuffix;

    // The path is the common application data folder + "\Ostrane\Quor\quor.settings.cfg"
    // (settings::Exception 200 when the folder is unknown).
    Context();

    struct LoadOptions {
        const ConfigValidator* validator = nullptr;
        const KeyMapperChain* mappers = nullptr;
        bool stopOnError = true;
        bool allowKeysWithoutValue = false;
    };
    // Loaded entries win over existing ones. 313 when a line was malformed; without
    // stop-on-error the good lines are kept all the same.
    void loadFile(const std::string& path, const LoadOptions& options);
    void loadText(const std::string& text, const LoadOptions& options);
    void merge(const Context& other);
    void removeKey(const std::string& key);
    void saveFile(const std::string& path) const;
    bool equals(const Context& other) const;

    const Config& config() const { return *config_; }
    const std::string& path() const { return path_; }
    const std::vector<unsigned>& errorLines() const { return errorLines_; }

    // Records the line, writes the message to the standard error stream and raises 313.
    void reportError(const IParserCursor& cursor, const std::string& message) override;

private:
    void load(std::unique_ptr<PlainTextFileConfigParser::IBuffer> buffer, const LoadOptions& options);

    std::unique_ptr<Config> config_;
    std::string path_;
    std::vector<unsigned> errorLines_;
};

}  // namespace settings_impl
