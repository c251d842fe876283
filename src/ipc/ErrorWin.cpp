/*
 * Builds the message once at construction, so what() only hands out a pointer to stored text.
 */
#include "Error.h"

#include <windows.h>

#include "base/SystemErrorText.h"

namespace ipc {

PlatformError::PlatformError(uint32_t code)
    : code_(code), message_(makeSystemErrorMessage("System error", code, nullptr, "ipc error")) {}

}  // namespace ipc
