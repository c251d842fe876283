#pragma once

#include <string>

// What the logger needs from the operating system; one implementation per platform.
namespace logplatform {

struct LocalTime {
    unsigned year, month, day, hour, minute, second, millisecond;
};

LocalTime localTime();
unsigned processId();
unsigned threadId();
// File-name part of the running executable's path; throws when it cannot be found.
std::string moduleName();
// The temporary-files folder joined with "qusched.log"; empty when there is no such folder.
std::string defaultLogPath();
enum class AppendResult { kAppended, kBusy, kRefused };
// Where the file system puts the folder of the log file `path`, for appendDenyingWriters; empty
// when it cannot be told now (or the platform needs no such place).
std::string folderPlace(const std::string& path);
// One open-append-write-close of `data`, denying other writers while the file is open. kBusy
// when the file could not be opened (worth another try); a short write is not reported. The
// log lives in the user's temporary folder: a link in the file's place is never written
// through (kRefused), so the log cannot be turned into a write to another file. `folderPlace`
// is the folder's place as folderPlace gave it; when empty, the folder is looked up again.
AppendResult appendDenyingWriters(const std::string& path, const std::string& folderPlace, const std::string& data);
void sleepMilliseconds(unsigned milliseconds);

}  // namespace logplatform
