#pragma once

#include <string>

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
    // False (logged) when a folder cannot be created for another reason than existing already.
    bool installFlagPath(std::string& path) const;

    // Creates the folders down to the package cache folder and returns the cached package's
    // path in it. Creation failures are ignored: an unusable folder shows when the package is
    // written there. Empty when the root is unknown.
    std::string prepareMsiCachePath(bool is64) const;

private:
    std::string root_;
};

// The same for the current user.
bool GetInstallFlagPath(std::string& path);
std::string PrepareMsiCachePath(bool is64);
