#include "SourceLocation.h"

#include <cstring>

namespace {

// Position of the '(' that opens the parameter list: the first '(' outside template brackets.
size_t parameterListStart(const std::string& text) {
    int angle = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<') ++angle;
        else if (c == '>' && angle > 0) --angle;
        else if (c == '(' && angle == 0) {
            // "{anonymous}" and "(anonymous namespace)" are part of the name, not its parameters.
            if (text.compare(i, 21, "(anonymous namespace)") == 0) { i += 20; continue; }
            return i;
        }
    }
    return std::string::npos;
}

void replaceEvery(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

std::string qualifiedFunctionName(const char* prettyFunction) {
    if (!prettyFunction) return std::string();
    std::string text(prettyFunction);
    const size_t open = parameterListStart(text);
    if (open != std::string::npos) text.erase(open);
    // The return type ends at the last blank outside template brackets.
    int angle = 0;
    size_t nameStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<') ++angle;
        else if (c == '>' && angle > 0) --angle;
        else if (c == ' ' && angle == 0) nameStart = i + 1;
    }
    text.erase(0, nameStart);
    replaceEvery(text, "{anonymous}", "`anonymous-namespace'");
    replaceEvery(text, "(anonymous namespace)", "`anonymous-namespace'");
    return text;
}

const char* fileNamePart(const char* path) {
    if (!path) return "";
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/') name = p + 1;
    return name;
}
