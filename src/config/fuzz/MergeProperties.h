#pragma once

#include <string>
#include <vector>

// The fuzz targets' run of the install configuration's merge on the host, and the properties its
// result must keep; a broken property aborts.
class MergeProperties {
public:
    // Once per process: a folder of its own whose "C:" folder is the drive, no log file. The
    // working folder and TMPDIR stay as they are.
    static void prepareHost();

    // Loads `arguments` (the program path first) into a fresh configuration, with `installText`
    // as the text of the install file they name when not null, and checks the result.
    static void loadAndCheck(const std::vector<std::string>& arguments, const std::string* installText);

    // The install file the targets write, as the installer names it.
    static const char* const kInstallFile;
};
