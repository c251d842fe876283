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
#include "base/StrictUtf8.h"

// Host build of the settings library's system calls, for the native tests and fuzzers. Files
// have no text mode and no Windows rights here; new files get mode 0644. Two variables of its
// own stand for the machine, so that the process's TMPDIR and working folder stay as they are:
//  - QRT_HOST_TMPDIR: the common application data folder (TMPDIR, or /tmp, when unset); a path
//    from the drive such as C:\ProgramData puts the runtime configuration file on it;
//  - QRT_HOST_DRIVE_C: the host folder that the drive C: stands for (unset: the folder "C:" of
//    the working folder).
namespace settings_platform {
namespace {

[[noreturn]] void fail(int32_t code) { QRT_THROW(settings::Exception(code)); }

bool isDriveC(const std::string& path) {
    return path.size() >= 2 && (path[0] == 'C' || path[0] == 'c') && path[1] == ':' &&
           (path.size() == 2 || path[2] == '/' || path[2] == '\\');
}

// The host file of a path from the drive.
std::string hostPath(const settings_impl::ConfigPath& path) {
    const std::string& text = path.text();
    const char* drive = std::getenv("QRT_HOST_DRIVE_C");
    if (!drive || !*drive || !isDriveC(text)) return text;
    return std::string(drive) + text.substr(2);
}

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
    for (const char* variable : {"QRT_HOST_TMPDIR", "TMPDIR"}) {
        const char* folder = std::getenv(variable);
        if (folder && *folder) return folder;
    }
    return "/tmp";
}

std::unique_ptr<std::FILE, FileCloser> openForReading(const settings_impl::ConfigPath& path) {
    return std::unique_ptr<std::FILE, FileCloser>(std::fopen(hostPath(path).c_str(), "rb"), &std::fclose);
}

bool pathExists(const settings_impl::ConfigPath& path) {
    struct stat info;
    return stat(hostPath(path).c_str(), &info) == 0;
}

void createFolder(const settings_impl::ConfigPath& path) {
    if (mkdir(hostPath(path).c_str(), 0755) != 0 && errno != EEXIST) fail(settings::kPathInvalid);
}

bool rewriteExistingFile(const settings_impl::ConfigPath& path, const std::string& text) {
    FILE* reading = std::fopen(hostPath(path).c_str(), "r");
    if (!reading) return false;
    std::unique_ptr<FILE, StreamCloser> writing(std::freopen(hostPath(path).c_str(), "w", reading));
    if (!writing) fail(settings::kInvalidValue);
    if (std::fwrite(text.data(), 1, text.size(), writing.get()) != text.size()) fail(settings::kWriteFailed);
    if (std::fclose(writing.release()) != 0) fail(settings::kWriteFailed);
    return true;
}

void createNewFile(const settings_impl::ConfigPath& path, const std::string& text) {
    const int file = open(hostPath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file < 0) fail(settings::kInvalidValue);
    const ssize_t written = write(file, text.data(), text.size());
    const bool closed = close(file) == 0;
    if (written < 0 || static_cast<size_t>(written) < text.size() || !closed) fail(settings::kWriteFailed);
}

}  // namespace settings_platform
