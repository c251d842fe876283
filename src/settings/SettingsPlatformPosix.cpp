/*
 * Implements the settings library's path, folder and file operations with POSIX calls and C
 * streams. Failures the caller must not overlook go through one helper that throws a settings
 * code, while openForReading returns an empty pointer and pathExists returns false. Writing has
 * two entry points: rewriteExistingFile returns false when the file cannot be opened for reading,
 * and createNewFile refuses a name already taken, so the first can be tried before the second.
 */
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

// Host build of the settings library's system calls, for the native tests and fuzzers. Files
// have no text mode and no Windows rights here; new files get mode 0644.
namespace settings_platform {
namespace {

[[noreturn]] void fail(int32_t code) { QRT_THROW(settings::Exception(code)); }

// Strict UTF-8 decoding, refusing what the Windows conversion refuses: overlong forms,
// surrogates and code points above U+10FFFF.
bool decodeUtf8(const std::string& text, std::wstring& wide) {
    // The lead byte gives the sequence length and top bits, and each following byte adds six more.
    // For E2 82 AC the point goes 2, 130, 8364 (U+20AC). On failure `wide` keeps what was decoded
    // so far.
    size_t at = 0;
    while (at < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        int following = 0;
        uint32_t point = 0;
        uint32_t minimum = 0;
        if (lead < 0x80) {
            point = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            following = 1, point = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            following = 2, point = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            following = 3, point = lead & 0x07, minimum = 0x10000;
        } else {
            return false;
        }
        // `at` is below the size here, so the subtraction cannot wrap; a sequence cut off by the
        // end is refused before its bytes are read.
        if (text.size() - at - 1 < static_cast<size_t>(following)) return false;
        for (int i = 1; i <= following; ++i) {
            const unsigned char next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0) != 0x80) return false;
            point = (point << 6) | (next & 0x3F);
        }
        // C0 80 has valid bit patterns but decodes to 0, below the two-byte minimum 0x80, so it is
        // refused as overlong.
        if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
        wide.push_back(static_cast<wchar_t>(point));
        at += static_cast<size_t>(following) + 1;
    }
    return true;
}

struct StreamCloser {
    void operator()(FILE* stream) const { std::fclose(stream); }
};

}  // namespace

std::wstring toWide(const std::string& utf8) {
    std::wstring wide;
    if (!decodeUtf8(utf8, wide)) fail(settings::kInternalError);
    return wide;
}

std::string currentDirectory() {
    std::vector<char> buffer(4096);
    if (!getcwd(buffer.data(), buffer.size())) fail(settings::kInternalError);
    return buffer.data();
}

std::string commonAppDataFolder() {
    const char* folder = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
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
    // A name that already exists is accepted, so the call can be repeated; a missing parent is not
    // created and raises kPathInvalid.
    if (mkdir(path.text().c_str(), 0755) != 0 && errno != EEXIST) fail(settings::kPathInvalid);
}

bool rewriteExistingFile(const settings_impl::ConfigPath& path, const std::string& text) {
    // Opening for reading first keeps a missing file from being created, which mode "w" alone
    // would do.
    FILE* reading = std::fopen(path.text().c_str(), "r");
    if (!reading) return false;
    // freopen closes the old stream even when it fails, so `reading` must not be closed
    // separately.
    std::unique_ptr<FILE, StreamCloser> writing(std::freopen(path.text().c_str(), "w", reading));
    if (!writing) fail(settings::kInvalidValue);
    if (std::fwrite(text.data(), 1, text.size(), writing.get()) != text.size()) fail(settings::kWriteFailed);
    // Buffered data may reach the file only now, so the result matters; release() prevents a
    // second close by the deleter.
    if (std::fclose(writing.release()) != 0) fail(settings::kWriteFailed);
    return true;
}

void createNewFile(const settings_impl::ConfigPath& path, const std::string& text) {
    // O_EXCL makes the call fail when the name exists, even as a symbolic link; the umask may
    // narrow 0644.
    const int file = open(path.text().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file < 0) fail(settings::kInvalidValue);
    const ssize_t written = write(file, text.data(), text.size());
    // Closed before either result is checked, so a throw cannot leak the descriptor.
    const bool closed = close(file) == 0;
    if (written < 0 || static_cast<size_t>(written) < text.size() || !closed) fail(settings::kWriteFailed);
}

}  // namespace settings_platform
