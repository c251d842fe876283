/*
 * Answers the configuration's file questions through the system, from UTF-8 paths.
 */
#include "config/SystemConfigFiles.h"

#include "base/Tstrings.h"
#include "system/HeldFolders.h"
#include "system/WinAutoHandle.h"

bool SystemConfigFiles::opensForReading(const std::string& path) const {
    // Shared for reading only: a file that another process holds open for writing counts as
    // unreadable.
    const AutoFileHandle file(CreateFileW(tstrings::toUtf16(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.valid();
}

void SystemConfigFiles::deleteFile(const std::string& path) { HeldFolders::deleteFileOnPath(path); }
