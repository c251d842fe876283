#pragma once

#include <string>

// The default web browser as the metrics report counts it: 1 Internet Explorer, 2 Firefox,
// 3 another browser (Chrome included), 0 unknown or unreadable.

// One registry read as the rule needs it.
struct RegistryLookup {
    enum Outcome { kFound, kMissingKey, kFailed };
    Outcome outcome = kMissingKey;
    std::string value;
};

// The rule over the three reads: the user's choice (Vista and later), the classes root's
// "http\shell\open\command" and its "http\shell\open\ddeexec\Application" default values.
int defaultBrowserCode(bool vistaOrLater, const RegistryLookup& userChoice, const RegistryLookup& openCommand,
                       const RegistryLookup& ddeApplication);

#ifdef _WIN32
// The rule over this machine's registry. Never throws.
int DefaultBrowserCode();
#endif
