#include "HeldPackage.h"

#include <cstring>
#include <vector>

#include "base/Logger.h"
#include "base/SystemErrorText.h"
#include "base/Tstrings.h"
#include "system/FileUtils.h"

namespace {

const DWORD kReadChunk = 64 * 1024;

}  // namespace

DWORD HeldPackage::acquire(const std::string& path, const void* expected, size_t size) {
    release();
    DWORD error = folder_.holdBase(FileUtils::dirname(path));
    // Only reading is shared: no other handle may write, and without FILE_SHARE_DELETE nobody
    // can rename or delete the file while it is held.
    AutoFileHandle file;
    if (error == ERROR_SUCCESS)
        file = folder_.openFile(FileUtils::basename(path), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr, error);
    if (!file) {
        if (error != HeldFolders::kLinkRefused)
            QRT_LOG_ERROR("Cannot hold package " << path << ": " << systemErrorText(error));
        folder_.release();
        return error;
    }
    file_ = std::move(file);
    path_ = path;
    // The file may have been replaced between the end of the write and the open above; now that
    // it can no longer change, its content decides whether it is still the package written.
    DWORD result = compareContent(expected, size);
    if (result == ERROR_SUCCESS && !identityOf(file_.get(), identity_)) result = GetLastError();
    if (result != ERROR_SUCCESS) {
        release();
        return result;
    }
    size_ = size;
    return ERROR_SUCCESS;
}

DWORD HeldPackage::compareContent(const void* expected, size_t size) const {
    LARGE_INTEGER fileSize{};
    if (!GetFileSizeEx(file_.get(), &fileSize)) return GetLastError();
    if (static_cast<uint64_t>(fileSize.QuadPart) != size) {
        QRT_LOG_ERROR("Package " << path_ << " has " << fileSize.QuadPart << " bytes, " << size << " were written");
        return ERROR_FILE_INVALID;
    }
    const uint8_t* next = static_cast<const uint8_t*>(expected);
    std::vector<uint8_t> buffer(kReadChunk);
    size_t left = size;
    while (left > 0) {
        DWORD read = 0;
        const DWORD wanted = left < kReadChunk ? static_cast<DWORD>(left) : kReadChunk;
        if (!ReadFile(file_.get(), buffer.data(), wanted, &read, nullptr)) return GetLastError();
        if (read == 0 || std::memcmp(buffer.data(), next, read) != 0) {
            QRT_LOG_ERROR("Package " << path_ << " is not the package written");
            return ERROR_FILE_INVALID;
        }
        next += read;
        left -= read;
    }
    return ERROR_SUCCESS;
}

bool HeldPackage::identityOf(HANDLE file, Identity& identity) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file, &information)) return false;
    identity.volume = information.dwVolumeSerialNumber;
    identity.indexHigh = information.nFileIndexHigh;
    identity.indexLow = information.nFileIndexLow;
    identity.size = (static_cast<uint64_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    return true;
}

bool HeldPackage::isStillAtPath() const {
    if (!isHeld()) return false;
    // Opening for attributes only, sharing everything, never conflicts with the hold.
    AutoFileHandle current(CreateFileW(tstrings::toUtf16(path_).c_str(), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    Identity found;
    if (!current || !identityOf(current.get(), found)) {
        QRT_LOG_ERROR("Cannot check package " << path_ << ": " << systemErrorText(GetLastError()));
        return false;
    }
    // The final path of both the name and the held file must be the path chosen.
    const std::string name = FileUtils::basename(path_);
    if (found == identity_) {
        DWORD entry = folder_.checkEntry(current.get(), name);
        if (entry == ERROR_SUCCESS) entry = folder_.checkEntry(file_.get(), name);
        if (entry == ERROR_SUCCESS) return true;
        if (entry != HeldFolders::kLinkRefused) {
            QRT_LOG_ERROR("Cannot check package " << path_ << ": " << systemErrorText(entry));
            return false;
        }
    }
    QRT_LOG_ERROR("Package " << path_ << " is no longer the package written");
    return false;
}

void HeldPackage::release() {
    file_.reset();
    folder_.release();
    path_.clear();
    size_ = 0;
    identity_ = Identity();
}
