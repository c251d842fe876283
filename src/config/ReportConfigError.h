#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstddef>
#include <string>
#include <vector>

#include "base/Prompts.h"
#include "config/ConfigMessages.h"

// Turns a configuration result code into its message from `messages`: always logged, and told
// through `prompts` as an error. True only for code 0.
// `errorLines` are the zero-based malformed line indexes of the failed load (for code 313).
// The message is cut to 1023 UTF-16 units and the title to 255, the sizes of the boxes' texts;
// a text filled in that is not valid UTF-8 shows U+FFFD for each faulty byte.
bool ReportConfigError(const ConfigMessages& messages, int code, const std::string& text, Prompts& prompts,
                       const std::vector<unsigned>& errorLines = {});

#ifdef _WIN32
// The same with the messages of `module`'s string table.
bool ReportConfigError(HINSTANCE module, int code, const std::string& text, Prompts& prompts,
                       const std::vector<unsigned>& errorLines = {});
#endif
