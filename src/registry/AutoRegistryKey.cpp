/*
 * Closes a registry handle for its owning wrapper; a failed RegCloseKey ends as one log line with
 * the handle's value and the system's error text.
 */
#include "AutoRegistryKey.h"

#include <cstdio>

#include "base/Logger.h"
#include "base/SystemErrorText.h"

void closeRegistryKey(HKEY handle) noexcept {
    if (handle == nullptr) return;
    const LSTATUS status = RegCloseKey(handle);
    if (status != ERROR_SUCCESS) {
        char text[32];
        std::snprintf(text, sizeof(text), "%p", static_cast<void*>(handle));
        QRT_LOG_ERROR("RegCloseKey(" << text << ")" << " failed with " << systemErrorText(status));
    }
}
