/*
 * Probes, sets and closes the install flag by working on its file through a held folder. The free
 * functions look up the flag path and build an InstallFlag on it; only a flag that was really set
 * moves into the process-wide pointer, where CloseInstallFlag finds it.
 */
#include "InstallFlag.h"

#include <windows.h>

#include <memory>

#include "CacheFolders.h"
#include "base/Logger.h"
#include "base/Tstrings.h"
#include "system/FileUtils.h"

bool InstallFlag::isInstallInProgress() const {
    HeldFolders folder;
    // A folder that cannot be held, for example because it does not exist, also reads as no
    // install running.
    if (folder.holdBase(FileUtils::dirname(path_)) != ERROR_SUCCESS) return false;
    const DWORD error = folder.deleteFile(FileUtils::basename(path_));
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

bool InstallFlag::set() {
    HeldFolders folder;
    DWORD error = folder.holdBase(FileUtils::dirname(path_));
    AutoFileHandle file;
    if (error == ERROR_SUCCESS)
        file = folder.openFile(FileUtils::basename(path_), GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr, error);
    if (!file) {
        logit(tstrings::format("Fail to set installation flag, ErrorCode is %d", static_cast<int>(error)));
        return false;
    }
    // The members change only once the file is open, so a failed set() leaves an earlier hold as
    // it was.
    folder_ = std::move(folder);
    file_ = std::move(file);
    return true;
}

namespace {

const char* const kNoFlagPath = "Fail to get the file path for Quor install flag ";

// The flag this process holds; it lives until CloseInstallFlag or the end of the process.
std::unique_ptr<InstallFlag>& processFlag() {
    static std::unique_ptr<InstallFlag> flag;
    return flag;
}

}  // namespace

bool IsInstallInProgress() {
    std::string path;
    if (!GetInstallFlagPath(path)) {
        logit(kNoFlagPath);
        return false;
    }
    return InstallFlag(path).isInstallInProgress();
}

bool SetInstallFlag() {
    std::string path;
    if (!GetInstallFlagPath(path)) {
        logit(kNoFlagPath);
        return false;
    }
    auto flag = std::make_unique<InstallFlag>(path);
    // A second call in the same process fails here because the file exists, so the flag already
    // held is not replaced.
    if (!flag->set()) return false;
    processFlag() = std::move(flag);
    return true;
}

void CloseInstallFlag() {
    if (processFlag()) processFlag()->close();
}
