/*
 * Describes the installer's exit codes in one table and tests whether a number belongs to a given
 * kind. Two kinds are number ranges, the third is the set of codes listed singly. The ranges give
 * way to that set, so a new kCode row also takes its number out of them, kTerminated excepted.
 */
#include "driver/ExitCode.h"

namespace exitcode {

namespace {

const ExitCodeRow kRows[] = {
    {ExitKind::kCode, kSuccess,
     "installed; or this build or a newer one of this version is already installed; or the user cancelled "
     "an interactive run or confirmed that an installed static runtime stays"},
    {ExitKind::kCode, kRestartRequired, "installed; Windows must restart to finish"},
    {ExitKind::kCode, kConfigurationRefused, "the configuration was refused"},
    {ExitKind::kCode, kRefused,
     "another install is running, the install flag could not be made, or a static install may not be replaced"},
    {ExitKind::kCode, kPageNotShown, "a page of the interactive install could not be shown"},
    {ExitKind::kCode, kPackageMissing, "the installer has no package in it"},
    {ExitKind::kCode, kEngineBusy, "another Windows Installer install is running"},
    {ExitKind::kCode, kEngineFailed, "the package failed to install"},
    {ExitKind::kWindowsInstallerCode, 0, "the package engine refused or failed the install"},
    {ExitKind::kCode, kTerminated, "an exception ended the run before it had a code of its own"},
    {ExitKind::kCode, kPackageLinked, "the package cache folder is reached through a link"},
    {ExitKind::kCode, kPackageChanged, "the package changed on disk between writing and installing"},
    {ExitKind::kSystemError, 0, "writing the package or clearing the engine's status values failed"},
};

// The kind is compared too, because the 0 in the two range rows is not a code.
bool isListed(int code) {
    for (const ExitCodeRow& row : kRows)
        if (row.kind == ExitKind::kCode && row.code == code) return true;
    return false;
}

}  // namespace

// The rows are static, so the caller must not free them.
const ExitCodeRow* exitCodeTable(size_t& count) {
    count = sizeof(kRows) / sizeof(kRows[0]);
    return kRows;
}

bool isInClass(ExitKind kind, int code) {
    switch (kind) {
        case ExitKind::kWindowsInstallerCode:
            return code >= 1600 && code <= 1699 && !isListed(code);
        // 1599 and 1700 pass unless listed, 1600 never does. kTerminated is let through although
        // it is listed, so within these bounds it counts as both kinds.
        case ExitKind::kSystemError:
            // System error codes are below 16000; the engine's own range is its class.
            return code > 0 && code < 16000 && !(code >= 1600 && code <= 1699) &&
                   (code == kTerminated || !isListed(code));
        case ExitKind::kCode:
            return isListed(code);
    }
    return false;
}

}  // namespace exitcode
