/*
 * Turns failures into text and exit codes; describe() goes through exitCode(), so an unset error
 * is described as ERROR_GEN_FAILURE, not as success.
 */
#include "SystemFailure.h"

#include "base/SystemErrorText.h"
#include "base/Tstrings.h"

std::string describeSystemFailure(const std::string& what, DWORD error) {
    return tstrings::format("%s failed with error %d: %s", what.c_str(), static_cast<int>(error),
                            systemMessageText(error).c_str());
}

int SystemFailure::exitCode() const {
    return static_cast<int>(error == ERROR_SUCCESS ? ERROR_GEN_FAILURE : error);
}
