#include <fcntl.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "LogPlatform.h"
#include "SourceLocation.h"

// Host build of the logger, used by the platform-free code's native tests and fuzzers.
namespace logplatform {

LocalTime localTime() {
    timeval now;
    gettimeofday(&now, nullptr);
    tm parts;
    localtime_r(&now.tv_sec, &parts);
    // tm counts years from 1900 and months from 0, and microseconds are cut to milliseconds:
    // 999999 gives 999.
    return {static_cast<unsigned>(parts.tm_year + 1900), static_cast<unsigned>(parts.tm_mon + 1),
            static_cast<unsigned>(parts.tm_mday),        static_cast<unsigned>(parts.tm_hour),
            static_cast<unsigned>(parts.tm_min),         static_cast<unsigned>(parts.tm_sec),
            static_cast<unsigned>(now.tv_usec / 1000)};
}

unsigned processId() { return static_cast<unsigned>(getpid()); }
unsigned threadId() { return static_cast<unsigned>(syscall(SYS_gettid)); }

std::string moduleName() {
    char path[4096];
    // readlink adds no terminator, so one byte is kept back for it.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0) throw std::runtime_error("readlink(/proc/self/exe) failed");
    path[length] = '\0';
    return fileNamePart(path);
}

std::string defaultLogPath() {
    const char* folder = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return std::string(folder && *folder ? folder : "/tmp") + "/qusched.log";
}

std::string folderPlace(const std::string&) { return std::string(); }

// O_NOFOLLOW refuses a link in the file's place; the folder needs no look-up of its own here.
AppendResult appendDenyingWriters(const std::string& path, const std::string&, const std::string& data) {
    const int file = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0) return errno == ELOOP ? AppendResult::kRefused : AppendResult::kBusy;
    if (flock(file, LOCK_EX | LOCK_NB) != 0) {
        close(file);
        return AppendResult::kBusy;
    }
    const ssize_t written = write(file, data.data(), data.size());
    (void)written;
    close(file);
    return AppendResult::kAppended;
}

void sleepMilliseconds(unsigned milliseconds) { usleep(milliseconds * 1000u); }

}  // namespace logplatform
