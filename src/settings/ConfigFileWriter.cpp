/*
 * Turns a configuration into text and writes it to disk, creating the missing folders first.
 */
#include "settings/ConfigFileWriter.h"

#include <stdexcept>

#include "base/VekError.h"
#include "settings/PlainTextEntrySerializer.h"
#include "settings/SettingsPlatform.h"

namespace settings_impl {

std::string ConfigFileWriter::toText(const Config& config) {
    std::string text;
    PlainTextEntrySerializer(text).writeConfig(config);
    return text;
}

void ConfigFileWriter::save(const Config& config, const ConfigPath& path) {
    if (!path.canonical()) QRT_THROW(std::logic_error("canonicalized file name expected"));
    // Serialized before the disk is touched, so an error here leaves folders and file as they
    // were.
    std::string text = toText(config);
    createFolders(path);
    if (text.empty()) text = " ";
    if (settings_platform::rewriteExistingFile(path, text)) return;
    settings_platform::createNewFile(path, text);
}

void ConfigFileWriter::createFolders(const ConfigPath& path) {
    std::vector<std::string> parts = ConfigPath::components(path.text());
    if (!parts.empty()) parts.pop_back();
    // Every folder from the one below the drive down to the file's own folder.
    std::string prefix = parts.empty() ? std::string() : parts.front();
    // The first component only starts the prefix and is never created. With the components C:, a,
    // b and x.cfg, the loop checks C:/a and then C:/a/b, so a parent exists before its child is
    // created.
    for (size_t i = 1; i < parts.size(); ++i) {
        prefix += "/" + parts[i];
        const ConfigPath folder(prefix);
        if (!settings_platform::pathExists(folder)) settings_platform::createFolder(folder);
    }
}

}  // namespace settings_impl
