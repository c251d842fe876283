#pragma once

#include <cstdio>
#include <memory>
#include <string>

// What the settings library needs from the operating system; one implementation per platform.
// The host implementation serves the native tests and fuzzers.
namespace settings_impl {
class ConfigPath;
}

namespace settings_platform {

// The wide form file calls take (UTF-16 on Windows); settings::Exception 200 when the system
// rejects the text.
std::wstring toWide(const std::string& utf8);
// UTF-8; 200 when it cannot be read.
std::string currentDirectory();
// The all-users application data folder, UTF-8, without a closing separator; 200 when unknown.
std::string commonAppDataFolder();
// The file at `path` opened for reading in binary mode; null when it does not open.
using FileCloser = int (*)(std::FILE*);
std::unique_ptr<std::FILE, FileCloser> openForReading(const settings_impl::ConfigPath& path);

bool pathExists(const settings_impl::ConfigPath& path);
// Creates one folder; an existing one is fine, any other failure gives 311.
void createFolder(const settings_impl::ConfigPath& path);
// When the file opens for reading in text mode, replaces its content with `text` in text mode
// and keeps its access rights: true. 304 when it cannot be reopened for writing, 306 when the
// text is not written completely. False, and nothing done, when it does not open.
bool rewriteExistingFile(const settings_impl::ConfigPath& path, const std::string& text);
// Creates the file, failing when it exists, with the runtime configuration file's access rights
// (administrators full access, the account domain's users and everyone read), and writes `text`
// in text mode. 304 when the file or its rights cannot be made, 306 for a short write.
void createNewFile(const settings_impl::ConfigPath& path, const std::string& text);

#ifdef _WIN32
// The access rights createNewFile gives a file, as a security descriptor string: built-in
// administrators full access, the Domain Users group of the account domain of the process's
// user and everyone read access. 304 when the group cannot be worked out.
std::wstring newFileRights();
// The same rights for `user` (a PSID): a user of no account domain, such as LocalSystem under
// which deployment tools run the installer, gets no Domain Users entry.
std::wstring fileRightsFor(void* user);
#endif

}  // namespace settings_platform
