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
// One open-append-write-close of `data`, denying other writers while the file is open.
// False when the file could not be opened; a short write is not reported.
bool appendDenyingWriters(const std::string& path, const std::string& data);
void sleepMilliseconds(unsigned milliseconds);

}  // namespace logplatform
