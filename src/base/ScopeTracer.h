#pragma once

#include <string>

#include "Logger.h"

// Logs "Entering <text>" when built and "Exiting <text> (entered at file:line)" when it goes
// out of scope, at TRACE, when the log admits TRACE at construction.
class ScopeTracer {
public:
    ScopeTracer(std::string text, SourceLocation where, const Logger& logger = Logger::instance());
    ~ScopeTracer();
    ScopeTracer(const ScopeTracer&) = delete;
    ScopeTracer& operator=(const ScopeTracer&) = delete;

private:
    const Logger& logger_;
    bool enabled_;
    std::string text_;
    SourceLocation where_;
};

#define QRT_TRACE_FUNCTION() ScopeTracer qrtScopeTracer_(qualifiedFunctionName(__PRETTY_FUNCTION__), QRT_HERE)
