#include "online/VerifiedBanner.h"

#include <windows.h>

#include <stdexcept>

#include "base/Logger.h"
#include "base/SystemErrorText.h"
#include "base/Tstrings.h"
#include "online/CheckSum.h"
#include "system/FileUtils.h"
#include "system/WinAutoHandle.h"

namespace {

std::vector<char>& keptBytes() {
    static std::vector<char> bytes;
    return bytes;
}

// Written beside `path` first and moved over it, so that the file is either the old one or the
// whole new one. False (logged) when it cannot be written; no temporary file stays behind.
bool writeWhole(const std::string& path, const std::vector<char>& bytes) {
    std::string temporary;
    try {
        temporary = FileUtils::createTempFile(FileUtils::dirname(path), "vek", "tmp");
        {
            AutoFileHandle file(CreateFileW(tstrings::toUtf16(temporary).c_str(), GENERIC_WRITE, 0, nullptr,
                                            TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
            DWORD written = 0;
            if (!file || !WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
                written != bytes.size())
                throw std::runtime_error("cannot write " + temporary + ": " + systemMessageText(GetLastError()));
        }
        if (!MoveFileExW(tstrings::toUtf16(temporary).c_str(), tstrings::toUtf16(path).c_str(),
                         MOVEFILE_REPLACE_EXISTING))
            throw std::runtime_error("cannot move file: " + systemMessageText(GetLastError()));
        return true;
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
    }
    if (!temporary.empty()) FileUtils::tryDeleteFile(temporary);
    return false;
}

}  // namespace

bool VerifiedBanner::acceptDownload(const std::vector<char>& bytes, const std::string& path,
                                    const std::string& expectedDigest) {
    keptBytes().clear();
    if (bytes.size() > kMaxSize || !verifyCheckSumOfBytes(bytes, path, expectedDigest)) return false;
    keptBytes() = bytes;
    writeWhole(path, bytes);
    return true;
}

bool VerifiedBanner::checkAndKeep(const std::string& path, const std::string& expectedDigest) {
    std::vector<char> contents;
    if (verifyCheckSumAndRead(path, expectedDigest, contents, kMaxSize)) {
        keptBytes().swap(contents);
        return true;
    }
    keptBytes().clear();
    if (FileUtils::exists(path)) FileUtils::tryDeleteFile(path);
    return false;
}

const std::vector<char>& VerifiedBanner::bytes() { return keptBytes(); }

void VerifiedBanner::clear() { keptBytes().clear(); }
