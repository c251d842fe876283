/*
 * Turns picture bytes into a GDI bitmap through flat GDI+ functions looked up by name at run time.
 * The constructor loads the library, finds the functions and starts GDI+; a failure on the way
 * leaves started_ false, and decode() then returns null. decode() puts the bytes in a memory
 * stream, has GDI+ build an image from it and converts that into an HBITMAP.
 */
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
    // GdiplusStartup reads this by address, so the order and types of the fields must match the
    // library's own startup structure.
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

// A stream over a copy of `bytes`; the stream owns the copy.
ComPtr<IStream> memoryStream(const std::vector<char>& bytes) {
    ComPtr<IStream> stream;
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!memory) return stream;
    if (void* target = GlobalLock(memory)) {
        CopyMemory(target, bytes.data(), bytes.size());
        GlobalUnlock(memory);
    }
    // TRUE hands the memory to the stream, which frees it on its last release. When creation fails
    // nobody has taken it, so it is freed here.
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
    // The members are still alive here, so the library stays loaded during the call.
    if (started_) api_->shutdown(token_);
}

HBITMAP BannerImage::decode(const std::vector<char>& bytes) const {
    if (!started_ || bytes.empty()) return nullptr;
    const ComPtr<IStream> stream = memoryStream(bytes);
    if (!stream) return nullptr;
    void* image = nullptr;
    HBITMAP bitmap = nullptr;
    if (api_->fromStream(stream.get(), &image) == 0 && image) {
        if (api_->toBitmap(image, &bitmap, kOpaqueWhite) != 0) bitmap = nullptr;
        // The image may still read from the stream, so it goes first, while `stream` is alive; the
        // HBITMAP is independent of both.
        api_->dispose(image);
    }
    if (!bitmap) QRT_LOG_WARNING("Cannot decode the banner (" << bytes.size() << " bytes)");
    return bitmap;
}
