#pragma once

#include <windows.h>

#include <filesystem>
#include <random>
#include <string>

#include "base/Tstrings.h"

// A host path as Wine's programs see it (the Unix root is drive Z:).
inline std::string hostPath(const std::string& unixPath) { return "Z:" + tstrings::replaceAll(unixPath, "/", "\\"); }

// A new empty folder in the temporary-files folder, removed with its content afterwards.
class TempFolder {
public:
    TempFolder() {
        wchar_t temp[MAX_PATH + 1];
        GetTempPathW(MAX_PATH + 1, temp);
        std::random_device random;
        path_ = tstrings::toUtf8(temp) + "qrt-cache-" + std::to_string(random());
        CreateDirectoryW(tstrings::toUtf16(path_).c_str(), nullptr);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(tstrings::toUtf16(path_)), ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};
