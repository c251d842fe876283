#include "wizard/BannerImage.h"

#include <ole2.h>

#include <vector>

#include "base/Logger.h"
#include "base/Tstrings.h"
#include "system/ComPtr.h"
#include "system/GdiplusLoader.h"
#include "system/WinAutoHandle.h"

namespace {

// The flat GDI+ interface, as far as the banner needs it.
struct StartupInput {
    UINT32 version = 1;
    void* debugEventCallback = nullptr;
    BOOL suppressBackgroundThread = FALSE;
    BOOL suppressExternalCodecs = FALSE;
};
using StartupFn = int(WINAPI*)(ULONG_PTR*, const StartupInput*, void*);
using ShutdownFn = void(WINAPI*)(ULONG_PTR);
using FromStreamFn = int(WINAPI*)(IStream*, void**);
using ToBitmapFn = int(WINAPI*)(void*, HBITMAP*, DWORD);
using DisposeFn = int(WINAPI*)(void*);
const DWORD kOpaqueWhite = 0xFFFFFFFFu;

template <class T>
T exported(HMODULE module, const char* name) {
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The file's bytes, when it is a plain file (no link or junction) of at most `limit` bytes.
bool readPlainFile(const std::wstring& path, DWORD limit, std::vector<BYTE>& bytes) {
    AutoFileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) return false;
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!GetFileInformationByHandle(file.get(), &info)) return false;
    if (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) {
        QRT_LOG_WARNING("Not a plain file: " << tstrings::toUtf8(path));
        return false;
    }
    if (info.nFileSizeHigh != 0 || info.nFileSizeLow == 0 || info.nFileSizeLow > limit) {
        QRT_LOG_WARNING("Unexpected size of " << tstrings::toUtf8(path));
        return false;
    }
    bytes.resize(info.nFileSizeLow);
    DWORD read = 0;
    return ReadFile(file.get(), bytes.data(), info.nFileSizeLow, &read, nullptr) && read == info.nFileSizeLow;
}

// A stream over a copy of `bytes`; the stream owns the copy.
ComPtr<IStream> memoryStream(const std::vector<BYTE>& bytes) {
    ComPtr<IStream> stream;
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!memory) return stream;
    if (void* target = GlobalLock(memory)) {
        CopyMemory(target, bytes.data(), bytes.size());
        GlobalUnlock(memory);
    }
    if (FAILED(CreateStreamOnHGlobal(memory, TRUE, reinterpret_cast<IStream**>(stream.receive())))) GlobalFree(memory);
    return stream;
}

}  // namespace

struct BannerImage::Api {
    StartupFn startup;
    ShutdownFn shutdown;
    FromStreamFn fromStream;
    ToBitmapFn toBitmap;
    DisposeFn dispose;
};

BannerImage::BannerImage() : module_(QRT_System_LoadLibrary()) {
    if (!module_) return;
    const HMODULE module = module_.get();
    api_.reset(new Api{exported<StartupFn>(module, "GdiplusStartup"), exported<ShutdownFn>(module, "GdiplusShutdown"),
                       exported<FromStreamFn>(module, "GdipCreateBitmapFromStream"),
                       exported<ToBitmapFn>(module, "GdipCreateHBITMAPFromBitmap"),
                       exported<DisposeFn>(module, "GdipDisposeImage")});
    if (!api_->startup || !api_->shutdown || !api_->fromStream || !api_->toBitmap || !api_->dispose) return;
    const StartupInput input;
    started_ = api_->startup(&token_, &input, nullptr) == 0;
    if (!started_) QRT_LOG_ERROR("GdiplusStartup failed");
}

BannerImage::~BannerImage() {
    if (started_) api_->shutdown(token_);
}

HBITMAP BannerImage::loadFile(const std::wstring& path) const {
    if (!started_) return nullptr;
    std::vector<BYTE> bytes;
    if (!readPlainFile(path, kMaxFileSize, bytes)) return nullptr;
    const ComPtr<IStream> stream = memoryStream(bytes);
    if (!stream) return nullptr;
    void* image = nullptr;
    HBITMAP bitmap = nullptr;
    if (api_->fromStream(stream.get(), &image) == 0 && image) {
        if (api_->toBitmap(image, &bitmap, kOpaqueWhite) != 0) bitmap = nullptr;
        api_->dispose(image);
    }
    if (!bitmap) QRT_LOG_WARNING("Cannot decode the banner " << tstrings::toUtf8(path));
    return bitmap;
}
