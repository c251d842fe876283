/*
 * Closes kernel and WinINet handles for the owning handle types, skipping empty values. A failed
 * close is logged with the handle and the system's error text, and nothing is reported to the
 * caller.
 */
#include "WinAutoHandle.h"

#include <wininet.h>

#include <cstdio>
#include <string>

#include "base/Logger.h"
#include "base/SystemErrorText.h"

namespace {

std::string handleText(const void* handle) {
    char text[32];
    std::snprintf(text, sizeof(text), "%p", handle);
    return text;
}

}  // namespace

void closeKernelHandle(HANDLE handle) noexcept {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
    if (!CloseHandle(handle)) {
        // The error is read before the message is built, since calls made while formatting or
        // logging may overwrite it.
        const DWORD error = GetLastError();
        QRT_LOG_ERROR("CloseHandle(" << handleText(handle) << ")" << " failed with " << systemErrorText(error));
    }
}

void closeInternetHandle(void* handle) noexcept {
    if (handle == nullptr) return;
    if (!InternetCloseHandle(static_cast<HINTERNET>(handle))) {
        const DWORD error = GetLastError();
        QRT_LOG_ERROR("InternetCloseHandle(" << handleText(handle) << ")" << " failed with "
                                             << systemErrorText(error));
    }
}
