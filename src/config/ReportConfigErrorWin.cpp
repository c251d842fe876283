/*
 * Reports an error with a module's strings; the temporary message source lives until the call
 * returns.
 */
#include "ReportConfigError.h"

#include "config/ModuleConfigMessages.h"

bool ReportConfigError(HINSTANCE module, int code, const std::string& text, Prompts& prompts,
                       const std::vector<unsigned>& errorLines) {
    return ReportConfigError(ModuleConfigMessages(module), code, text, prompts, errorLines);
}
