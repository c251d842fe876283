/*
 * Copies a rectangle of the screen into a memory bitmap, reads it back as 24-bit rows and writes
 * those with their headers as a BMP file. The GDI handles belong to two non-copyable holders, so
 * an early return releases them too. The order is fixed: copy while the bitmap is selected,
 * deselect it, then read its bits.
 */
#include "ScreenPicture.h"

#include <cstdio>
#include <vector>

namespace {

// The screen's device context, given back when it goes.
class ScreenDc {
public:
    ScreenDc() : dc_(GetDC(nullptr)) {}
    ~ScreenDc() {
        if (dc_) ReleaseDC(nullptr, dc_);
    }
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

// A memory device context with a bitmap of the screen's format selected into it, for one copy.
class MemoryPicture {
public:
    MemoryPicture(HDC screen, int width, int height)
        : dc_(CreateCompatibleDC(screen)), bitmap_(CreateCompatibleBitmap(screen, width, height)) {
        // Stays null unless both handles exist and the selection worked, so ready() answers for
        // all three steps.
        if (dc_ && bitmap_) previous_ = SelectObject(dc_, bitmap_);
    }
    ~MemoryPicture() {
        // A bitmap still selected into a context cannot be deleted, so the old one goes back
        // first.
        if (previous_) SelectObject(dc_, previous_);
        if (bitmap_) DeleteObject(bitmap_);
        if (dc_) DeleteDC(dc_);
    }
    MemoryPicture(const MemoryPicture&) = delete;
    MemoryPicture& operator=(const MemoryPicture&) = delete;
    bool ready() const { return previous_ != nullptr; }
    // Takes the bitmap out of the context, as reading its bits needs.
    void deselect() {
        if (previous_) SelectObject(dc_, previous_);
        // Keeps the destructor from restoring a second time; ready() is false from here on.
        previous_ = nullptr;
    }
    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_ = nullptr;
};

bool writeBmp(const std::wstring& path, const BITMAPINFOHEADER& header, const std::vector<BYTE>& rows) {
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = static_cast<DWORD>(file.bfOffBits + rows.size());
    FILE* out = _wfopen(path.c_str(), L"wb");
    if (!out) return false;
    const bool written = std::fwrite(&file, sizeof(file), 1, out) == 1 && std::fwrite(&header, sizeof(header), 1, out) == 1 &&
                         std::fwrite(rows.data(), 1, rows.size(), out) == rows.size();
    // fclose comes first so that the file is closed even after a failed write; its result counts
    // because buffered bytes may fail only then. A failure leaves a partial file behind.
    return std::fclose(out) == 0 && written;
}

}  // namespace

bool saveScreenPicture(const RECT& area, const std::wstring& path) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return false;
    const ScreenDc screen;
    if (!screen.get()) return false;
    MemoryPicture picture(screen.get(), width, height);
    if (!picture.ready() || !BitBlt(picture.dc(), 0, 0, width, height, screen.get(), area.left, area.top, SRCCOPY))
        return false;
    picture.deselect();
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(header);
    header.biWidth = width;
    header.biHeight = height;  // rows from the bottom up, as a BMP file keeps them
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    // BMP rows are padded to a multiple of 4 bytes: width 5 gives 15 bytes of pixels, (15 + 3) &
    // ~3 = 16.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
    std::vector<BYTE> rows(stride * height);
    BITMAPINFO info = {};
    info.bmiHeader = header;
    // Returns the number of rows copied, so fewer than the full height counts as failure.
    if (GetDIBits(picture.dc(), picture.bitmap(), 0, height, rows.data(), &info, DIB_RGB_COLORS) != height)
        return false;
    return writeBmp(path, header, rows);
}
