/*
 * Shows prompts as system message boxes, mapping the prompt's kind to a style and converting the
 * UTF-8 caption and text to UTF-16.
 */
#include "driver/BoxPrompts.h"

#include <windows.h>

#include "base/Tstrings.h"

namespace {

UINT styleOf(Prompts::Kind kind) {
    switch (kind) {
        case Prompts::Kind::kError:
            return MB_OK | MB_ICONERROR;
        case Prompts::Kind::kWarning:
            // The old-Windows warning comes before any window of the run exists.
            return MB_OK | MB_ICONINFORMATION | MB_TASKMODAL;
        case Prompts::Kind::kInformation:
            return MB_OK | MB_ICONINFORMATION;
        case Prompts::Kind::kPlain:
            return MB_OK;
    }
    return MB_OK;
}

}  // namespace

bool BoxPrompts::tell(Kind kind, const std::string& caption, const std::string& text) {
    // OK is the only button, so false means the box could not be shown: MessageBoxW then returns
    // 0.
    return MessageBoxW(nullptr, tstrings::toUtf16(text).c_str(), tstrings::toUtf16(caption).c_str(), styleOf(kind)) ==
           IDOK;
}
