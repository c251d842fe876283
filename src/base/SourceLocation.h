#pragma once

#include <string>

// Where a log record or an error was raised: the file, the line and the qualified function name.
struct SourceLocation {
    const char* file;
    unsigned line;
    std::string function;
};

// "void ns::Cls::fn(int) const" -> "ns::Cls::fn"; the compiler's anonymous-namespace marker is
// written the way the installer's log readers expect it.
std::string qualifiedFunctionName(const char* prettyFunction);

// The part of a source path after its last '\' or '/'.
const char* fileNamePart(const char* path);

#define QRT_HERE (SourceLocation{__FILE__, static_cast<unsigned>(__LINE__), qualifiedFunctionName(__PRETTY_FUNCTION__)})
