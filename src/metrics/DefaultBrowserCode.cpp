/*
 * Turns three registry reads into one browser code without touching the registry. From Vista on,
 * the user's choice decides if its key exists; otherwise the classic rule looks at the open
 * command and the DDE application.
 */
#include "metrics/DefaultBrowserCode.h"

namespace {

// `missingDdeKey` is the answer when the DDE key is absent: 0 before Vista, but 2 on Vista and
// later without a user choice.
int classicCode(const RegistryLookup& openCommand, const RegistryLookup& ddeApplication, int missingDdeKey) {
    // This comes first so that Chrome gives 3 even if the DDE value still says "IExplore". A
    // command that could not be read just falls through to the DDE rule.
    if (openCommand.outcome == RegistryLookup::kFound && openCommand.value.find("chrome.exe") != std::string::npos)
        return 3;
    switch (ddeApplication.outcome) {
        case RegistryLookup::kMissingKey: return missingDdeKey;
        case RegistryLookup::kFailed: return 0;
        default: break;
    }
    if (ddeApplication.value == "IExplore") return 1;
    if (ddeApplication.value == "Firefox") return 2;
    return 3;
}

}  // namespace

int defaultBrowserCode(bool vistaOrLater, const RegistryLookup& userChoice, const RegistryLookup& openCommand,
                       const RegistryLookup& ddeApplication) {
    if (!vistaOrLater) return classicCode(openCommand, ddeApplication, 0);
    switch (userChoice.outcome) {
        // A failed read ends in 0 and does not fall back to the classic rule; only a missing key
        // does.
        case RegistryLookup::kFailed: return 0;
        case RegistryLookup::kMissingKey: return classicCode(openCommand, ddeApplication, 2);
        default: break;
    }
    if (userChoice.value == "FirefoxURL") return 2;
    if (userChoice.value == "IE.HTTP") return 1;
    return 3;
}
