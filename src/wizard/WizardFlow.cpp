#include "wizard/WizardFlow.h"

namespace wizard {

namespace {

WizardResult notShown(const WizardPages& pages, const char* page) {
    WizardResult result;
    result.outcome = WizardOutcome::kPageNotShown;
    result.notShownPage = page;
    result.notShownError = pages.notShownError();
    return result;
}

WizardResult cancelledOnWelcome() {
    WizardResult result;
    result.outcome = WizardOutcome::kCancelledOnWelcome;
    return result;
}

}  // namespace

WizardResult runWizard(WizardPages& pages, bool launchedFromQdk) {
    WizardResult result;
    bool changeFolder = false;
    // The development kit's installer has its own first page: this one starts at the folder.
    if (!launchedFromQdk) {
        const int welcome = pages.showWelcome(changeFolder);
        if (welcome == kNotShown) return notShown(pages, "Welcome");
        if (welcome != kNext) return cancelledOnWelcome();
    }
    while (changeFolder || launchedFromQdk) {
        std::string folder;
        const int folderResult = pages.showFolder(launchedFromQdk, folder);
        if (folderResult == kNotShown) return notShown(pages, "Change Folder");
        if (folderResult == kNext) {
            result.folderChosen = true;
            result.folder = folder;
            return result;
        }
        if (folderResult == kCancel) {
            result.outcome = WizardOutcome::kCancelledOnFolder;
            return result;
        }
        if (folderResult != kWelcomeBack) return result;
        changeFolder = true;
        const int welcome = pages.showWelcome(changeFolder);
        if (welcome == kNotShown) return notShown(pages, "Welcome");
        if (welcome != kNext) return cancelledOnWelcome();
    }
    return result;
}

}  // namespace wizard
