/*
 * Turns the pages' end codes into one result, which counts as an install unless a page cancels.
 */
#include "wizard/WizardFlow.h"

namespace wizard {

WizardResult runWizard(WizardPages& pages, bool launchedFromQdk) {
    WizardResult result;
    bool changeFolder = false;
    // The development kit's installer has its own first page: this one starts at the folder.
    if (!launchedFromQdk && pages.showWelcome(changeFolder) != kNext) {
        result.outcome = WizardOutcome::kCancelledOnWelcome;
        return result;
    }
    while (changeFolder || launchedFromQdk) {
        std::string folder;
        const int folderResult = pages.showFolder(launchedFromQdk, folder);
        if (folderResult == kNext) {
            result.folderChosen = true;
            result.folder = folder;
            return result;
        }
        if (folderResult == kCancel) {
            result.outcome = WizardOutcome::kCancelledOnFolder;
            return result;
        }
        // Another code, such as -1 from a page that could not be created, installs with no folder
        // chosen.
        if (folderResult != kWelcomeBack) return result;
        // Presets the check box; if the user clears it and goes on, the loop ends without a
        // folder.
        changeFolder = true;
        if (pages.showWelcome(changeFolder) != kNext) {
            result.outcome = WizardOutcome::kCancelledOnWelcome;
            return result;
        }
    }
    return result;
}

}  // namespace wizard
