#pragma once

#include <windows.h>

#include "base/AutoHandle.h"

template <class T>
void deleteGdiObject(T object) noexcept {
    DeleteObject(object);
}

// Owns one GDI object (brush, font, bitmap) and deletes it when destroyed or reset. A dialog
// resets its objects before it ends, so nothing it created outlives its window.
template <class T>
using GdiObject = AutoHandle<NullHandleTraits<T, deleteGdiObject<T>>>;

using AutoBrush = GdiObject<HBRUSH>;
using AutoFont = GdiObject<HFONT>;
using AutoBitmap = GdiObject<HBITMAP>;

// A memory device context compatible with the screen, holding one selected bitmap. The bitmap
// is deselected before the context is deleted, and the bitmap itself is deleted after it.
class MemoryBitmap {
public:
    MemoryBitmap() = default;
    ~MemoryBitmap() { reset(); }
    MemoryBitmap(const MemoryBitmap&) = delete;
    MemoryBitmap& operator=(const MemoryBitmap&) = delete;

    // Takes `bitmap` (may be null: then nothing is held) and selects it into a new context.
    void reset(HBITMAP bitmap = nullptr) {
        if (dc_) {
            SelectObject(dc_, previous_);
            DeleteDC(dc_);
        }
        dc_ = nullptr;
        previous_ = nullptr;
        bitmap_.reset(bitmap);
        size_ = SIZE{0, 0};
        if (!bitmap) return;
        BITMAP info = {};
        if (GetObjectW(bitmap, sizeof(info), &info)) size_ = SIZE{info.bmWidth, info.bmHeight};
        dc_ = CreateCompatibleDC(nullptr);
        if (dc_) previous_ = SelectObject(dc_, bitmap);
    }

    bool valid() const { return dc_ != nullptr; }
    HDC dc() const { return dc_; }
    SIZE size() const { return size_; }

private:
    AutoBitmap bitmap_;
    HDC dc_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    SIZE size_{0, 0};
};
