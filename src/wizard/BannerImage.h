#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "system/WinAutoHandle.h"

// Loads the progress page's banner picture through GDI+, which is loaded at run time from the
// system folder. The picture file lies in the user's data folder, where less trusted programs
// may write: it is read only when it is a plain file of modest size, and decoded from memory.
class BannerImage {
public:
    // Loads GDI+; available() tells whether that worked.
    BannerImage();
    ~BannerImage();
    BannerImage(const BannerImage&) = delete;
    BannerImage& operator=(const BannerImage&) = delete;

    bool available() const { return started_; }
    // The picture of `path` as a bitmap the caller owns, or null (logged) when it cannot be read
    // or decoded.
    HBITMAP loadFile(const std::wstring& path) const;

    // Pictures larger than this are not read.
    static const DWORD kMaxFileSize = 4 * 1024 * 1024;

private:
    struct Api;
    AutoModule module_;
    std::unique_ptr<Api> api_;
    ULONG_PTR token_ = 0;
    bool started_ = false;
};
