/*
 * Shows each page as a modal dialog whose object lives for one call, and hands its end code back
 * to the flow.
 */
#include "wizard/WizardDialogPages.h"

#include "wizard/CChangeFolder.h"
#include "wizard/CWelcomeDialog.h"

int WizardDialogPages::showWelcome(bool& changeFolder) {
    CWelcomeDialog page(instance_);
    page.changeFolder = changeFolder;
    const int result = static_cast<int>(page.doModal(GetActiveWindow()));
    // Copied only after kNext, so a cancelled page leaves the caller's value untouched.
    if (result == wizard::kNext) changeFolder = page.changeFolder;
    return result;
}

int WizardDialogPages::showFolder(bool hideBack, std::string& folder) {
    CChangeFolder page(instance_, config_);
    page.hideBack = hideBack;
    const int result = static_cast<int>(page.doModal(GetActiveWindow()));
    if (result == wizard::kNext) folder = page.folder;
    return result;
}
