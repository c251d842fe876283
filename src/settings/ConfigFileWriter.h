#pragma once

#include "settings/Config.h"
#include "settings/ConfigPath.h"

namespace settings_impl {

// Saves a configuration as a settings text file: missing folders are created, an existing file
// is rewritten in place (keeping its access rights), a new one gets the runtime configuration
// file's rights. The file is written in text mode and is never empty (an empty configuration is
// written as one blank).
class ConfigFileWriter {
public:
    // `path` must be canonical (std::logic_error otherwise). 311 when a folder cannot be
    // created, 304 when the file cannot be opened or created, 306 when it is not written fully.
    static void save(const Config& config, const ConfigPath& path);

    static std::string toText(const Config& config);

private:
    static void createFolders(const ConfigPath& path);
};

}  // namespace settings_impl
