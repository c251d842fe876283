/*
 * Turns the thread's last system error into a text, logs it, shows it unless silent, and ends the
 * process with that error.
 */
#include "FailWithSystemError.h"

#include "base/Logger.h"
#include "base/SystemErrorText.h"
#include "base/Tstrings.h"

std::string describeSystemFailure(const std::string& what, DWORD error) {
    return tstrings::format("%s failed with error %d: %s", what.c_str(), static_cast<int>(error),
                            systemMessageText(error).c_str());
}

void FailWithSystemError(const std::string& what, bool silent) {
    // Read first, as later calls may overwrite it.
    DWORD error = GetLastError();
    if (error == ERROR_SUCCESS) error = ERROR_GEN_FAILURE;
    const std::string text = describeSystemFailure(what, error);
    QRT_LOG_ERROR(text);
    if (!silent) MessageBoxW(nullptr, tstrings::toUtf16(text).c_str(), L"Error", MB_OK);
    ExitProcess(error);
}
