#pragma once

#include <windows.h>

#include <string>

class HeldFolders;

// The installer's files below a user data folder: the install flag file in "Kiv\Quor" and the
// package cache folder "Kiv\Quor\qrt<version>[_x64]". Paths are UTF-8.
class CacheFolders {
public:
    explicit CacheFolders(std::string userDataFolder) : root_(std::move(userDataFolder)) {}
    // Below the current user's data folder (GetUserDataFolder); the root is empty when the
    // folder is unknown.
    static CacheFolders forCurrentUser();

    const std::string& root() const { return root_; }

    // Creates "<root>\Kiv\" and "<root>\Kiv\Quor\" and gives the flag file's path in them.
    // False (logged) when a folder cannot be created for another reason than existing already,
    // or is a link (see HeldFolders).
    bool installFlagPath(std::string& path) const;

    // Creates and holds (HeldFolders) the folders down to the package cache folder and gives
    // the cached package's path in it, also when a folder failed. Returns 0,
    // HeldFolders::kLinkRefused, or the error of a folder that could not be created or opened
    // (for the caller to ignore: an unusable folder shows when the package is written there).
    DWORD prepareMsiCache(bool is64, HeldFolders& folders, std::string& packagePath) const;
    // The same without keeping the hold; empty when the root is unknown.
    std::string prepareMsiCachePath(bool is64) const;

private:
    std::string root_;
};

// The same for the current user.
bool GetInstallFlagPath(std::string& path);
std::string PrepareMsiCachePath(bool is64);
