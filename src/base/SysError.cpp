/*
 * Composes the whole message at construction, so what() just returns stored text.
 */
#include "SysError.h"

#include "SystemErrorText.h"

SysError::SysError(const std::string& prefix, DWORD code, const void* functionAddress)
    : code_(code), message_(makeSystemErrorMessage("System error", code, functionAddress, prefix)) {}
