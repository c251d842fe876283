#pragma once

#include <string>
#include <vector>

#include "config/InstallConfigData.h"

// The fuzz targets' run of the install configuration's merge on the host, and the properties its
// result must keep; a broken property aborts.
class MergeProperties {
public:
    // Once per process: a folder of its own whose "C:" folder is the drive, no log file. The
    // working folder and TMPDIR stay as they are.
    static void prepareHost();

    // Loads `arguments` (the program path first) into a fresh configuration, with `installText`
    // as the text of the install file they name when not null, and checks the result; again in
    // the enterprise edition when the input names a key that only it accepts.
    static void loadAndCheck(const std::vector<std::string>& arguments, const std::string* installText);

    // The install file the targets write, as the installer names it.
    static const char* const kInstallFile;
    // The one file that opens for reading when a key names it.
    static const char* const kReadableFile;

private:
    static void loadAndCheck(const std::vector<std::string>& arguments, const std::string* installText,
                             InstallConfigData::Edition edition);
};
