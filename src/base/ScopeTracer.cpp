/*
 * Writes a pair of trace records around a scope.
 */
#include "ScopeTracer.h"

// The level is checked once, so an exit record is written only where an entry record was
// attempted.
ScopeTracer::ScopeTracer(std::string text, SourceLocation where, const Logger& logger)
    : logger_(logger), enabled_(logger.isLoggable(kLogTrace)), text_(std::move(text)), where_(std::move(where)) {
    if (enabled_) logger_.write(kLogTrace, "Entering " + text_, where_);
}

ScopeTracer::~ScopeTracer() {
    if (!enabled_) return;
    // Building the text may throw, and a destructor must not.
    try {
        // The exit line is unknown, hence 0; the text gives the entry line.
        SourceLocation exit{where_.file, 0, where_.function};
        logger_.write(kLogTrace,
                      "Exiting " + text_ + " (entered at " + fileNamePart(where_.file) + ":" +
                          std::to_string(where_.line) + ")",
                      exit);
    } catch (...) {
    }
}
