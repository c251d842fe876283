#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "base/VekError.h"
#include "settings/ConfigPath.h"
#include "settings/Exception.h"
#include "settings/SettingsPlatform.h"
#include "settings/StrictUtf8.h"

// Host build of the settings library's system calls, for the native tests and fuzzers. Files
// have no text mode and no Windows rights here; new files get mode 0644.
namespace settings_platform {
namespace {

[[noreturn]] void fail(int32_t code) { QRT_THROW(settings::Exception(code)); }

struct StreamCloser {
    void operator()(FILE* stream) const { std::fclose(stream); }
};

}  // namespace

std::wstring toWide(const std::string& utf8) {
    std::u32string points;
    if (!strict_utf8::decode(utf8, points)) fail(settings::kInternalError);
    return std::wstring(points.begin(), points.end());
}

std::string currentDirectory() {
    std::vector<char> buffer(4096);
    if (!getcwd(buffer.data(), buffer.size())) fail(settings::kInternalError);
    return buffer.data();
}

std::string commonAppDataFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder && *folder ? folder : "/tmp";
}

std::unique_ptr<std::FILE, FileCloser> openForReading(const settings_impl::ConfigPath& path) {
    return std::unique_ptr<std::FILE, FileCloser>(std::fopen(path.text().c_str(), "rb"), &std::fclose);
}

bool pathExists(const settings_impl::ConfigPath& path) {
    struct stat info;
    return stat(path.text().c_str(), &info) == 0;
}

void createFolder(const settings_impl::ConfigPath& path) {
    if (mkdir(path.text().c_str(), 0755) != 0 && errno != EEXIST) fail(settings::kPathInvalid);
}

bool rewriteExistingFile(const settings_impl::ConfigPath& path, const std::string& text) {
    FILE* reading = std::fopen(path.text().c_str(), "r");
    if (!reading) return false;
    std::unique_ptr<FILE, StreamCloser> writing(std::freopen(path.text().c_str(), "w", reading));
    if (!writing) fail(settings::kInvalidValue);
    if (std::fwrite(text.data(), 1, text.size(), writing.get()) != text.size()) fail(settings::kWriteFailed);
    if (std::fclose(writing.release()) != 0) fail(settings::kWriteFailed);
    return true;
}

void createNewFile(const settings_impl::ConfigPath& path, const std::string& text) {
    const int file = open(path.text().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file < 0) fail(settings::kInvalidValue);
    const ssize_t written = write(file, text.data(), text.size());
    const bool closed = close(file) == 0;
    if (written < 0 || static_cast<size_t>(written) < text.size() || !closed) fail(settings::kWriteFailed);
}

}  // namespace settings_platform
