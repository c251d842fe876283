#pragma once

#include "base/SourceLocation.h"

namespace ipc {

// Reports a broken programming invariant: logs "Assertion failed: <condition>" at ERROR and throws
// VekError<std::logic_error> with the same text, so a destructor that catches it can log and go on
// and a worker thread's catch-all keeps the process alive.
[[noreturn]] void assertionFailed(const char* condition, const SourceLocation& where);

}  // namespace ipc

#define QRT_ASSERT(condition)                                              \
    do {                                                                   \
        if (!(condition)) ::ipc::assertionFailed(#condition, QRT_HERE);    \
    } while (0)

// For checks whose printed text differs from the expression that is evaluated.
#define QRT_ASSERT_TEXT(condition, text)                                   \
    do {                                                                   \
        if (!(condition)) ::ipc::assertionFailed((text), QRT_HERE);        \
    } while (0)
