#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "system/WinAutoHandle.h"

// Decodes the progress page's banner picture through GDI+, which is loaded at run time from the
// system folder. It decodes bytes held in memory, never a file: the cached banner lies where
// less trusted programs may write, so only the bytes that passed their digest check are drawn.
class BannerImage {
public:
    // Loads GDI+; available() tells whether that worked.
    BannerImage();
    ~BannerImage();
    BannerImage(const BannerImage&) = delete;
    BannerImage& operator=(const BannerImage&) = delete;

    bool available() const { return started_; }
    // The picture in `bytes` as a bitmap the caller owns, or null (logged) when it cannot be
    // decoded.
    HBITMAP decode(const std::vector<char>& bytes) const;

private:
    struct Api;
    AutoModule module_;
    std::unique_ptr<Api> api_;
    ULONG_PTR token_ = 0;
    bool started_ = false;
};
