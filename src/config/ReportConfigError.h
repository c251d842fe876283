#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "base/Prompts.h"

// Turns a configuration result code into its message from `module`'s string table: always
// logged, and told through `prompts` as an error. True only for code 0.
// `errorLines` are the zero-based malformed line indexes of the failed load (for code 313).
bool ReportConfigError(HINSTANCE module, int code, const std::string& text, Prompts& prompts,
                       const std::vector<unsigned>& errorLines = {});
