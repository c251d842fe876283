#pragma once

#include <cstddef>

#include "base/InstallResult.h"

// Every exit code the installer ends with, each with the condition that gives it. The
// administrator's guide (docs/deploying.md, "Exit codes") lists the same rows; a test holds the
// two together, so a new way for a run to end is added here and in the guide at once.
namespace exitcode {

// Installed; or this build or a newer one of this version is already installed; or the user
// cancelled an interactive run, or confirmed that an installed static runtime stays; or a test
// switch showed its page.
const int kSuccess = 0;
// Installed; Windows must restart to finish (the package engine's answer, passed on).
const int kRestartRequired = installresult::kRestartRequired;
// The configuration was refused: a switch, key, value, path or configuration file.
const int kConfigurationRefused = -80;
// Another install holds the install flag, the flag could not be made, or a static install of
// this build may not be replaced.
const int kRefused = -1;
// A page of the interactive install (welcome or destination folder) could not be shown: no
// display, or the page's resources could not be loaded. Nothing was installed.
const int kPageNotShown = -2;
// The installer carries no package.
const int kPackageMissing = 1;
// An exception ended the run before it had a code of its own: caught at the entry point, or
// by nothing (the installer's terminate handler); the same number is the system error "path
// not found" of a failed package write.
const int kTerminated = 3;
// The package engine: another install is running, or the package failed (passed on).
const int kEngineBusy = 1618;
const int kEngineFailed = 1603;
// The package or its cache folder is reached through a link (ERROR_STOPPED_ON_SYMLINK).
const int kPackageLinked = 681;
// The package changed on disk between its write and its install (ERROR_FILE_INVALID).
const int kPackageChanged = 1006;

// A row of the table: one code, or a class of codes the run passes on.
enum class ExitKind {
    kCode,
    kWindowsInstallerCode,  // any other code of the package engine, 1600 to 1699
    kSystemError,           // a system error of the package write or of the engine's status values
};

struct ExitCodeRow {
    ExitKind kind;
    int code;  // the code of a kCode row; 0 for a class
    const char* condition;
};

// The rows, in the guide's order; `count` receives their number.
const ExitCodeRow* exitCodeTable(size_t& count);

// Whether `code` falls in the class `kind` (never true for a code the table lists on its own,
// except kTerminated, which is also a system error).
bool isInClass(ExitKind kind, int code);

}  // namespace exitcode
