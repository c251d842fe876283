/*
 * Builds one text for a failed check, logs it and then throws it, so a swallowed exception still
 * leaves a trace.
 */
#include "Assert.h"

#include <stdexcept>
#include <string>

#include "base/Logger.h"
#include "base/VekError.h"

namespace ipc {

void assertionFailed(const char* condition, const SourceLocation& where) {
    const std::string text = std::string("Assertion failed: ") + condition;
    Logger::instance().write(kLogError, text, where);
    throwVekError(std::logic_error(text), where);
}

}  // namespace ipc
