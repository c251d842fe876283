#pragma once

#include <string>

#include "system/HeldFolders.h"
#include "system/WinAutoHandle.h"

// The file that marks a running install. The installer that runs creates it without sharing and
// with delete-on-close, and holds it open for its whole run; the system removes it with the
// last handle, also when the process dies. Another installer learns that an install is running
// when it cannot delete the file.
class InstallFlag {
public:
    explicit InstallFlag(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }

    // Tries to delete the file: true when that fails because another handle holds it (access
    // denied, sharing or lock violation). A missing file, or a stale one that could be deleted,
    // means no install is running. A link in the file's or its folder's place is refused, not
    // followed: nothing is deleted, and set() fails on it.
    bool isInstallInProgress() const;
    // Creates the file (failing when it exists) and keeps it and its folder open; false
    // (logged) on failure.
    bool set();
    bool isSet() const { return file_.valid(); }
    // Closes the file, which removes it.
    void close() {
        file_.reset();
        folder_.release();
    }

private:
    std::string path_;
    HeldFolders folder_;
    AutoFileHandle file_;
};

// The process-wide flag at the current user's flag path (see CacheFolders).
bool IsInstallInProgress();
bool SetInstallFlag();
void CloseInstallFlag();
