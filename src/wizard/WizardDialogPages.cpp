#include "wizard/WizardDialogPages.h"

#include "wizard/CChangeFolder.h"
#include "wizard/CWelcomeDialog.h"

int WizardDialogPages::showWelcome(bool& changeFolder) {
    CWelcomeDialog page(instance_);
    page.changeFolder = changeFolder;
    const int result = ended(page.doModal(GetActiveWindow()));
    if (result == wizard::kNext) changeFolder = page.changeFolder;
    return result;
}

int WizardDialogPages::showFolder(bool hideBack, std::string& folder) {
    CChangeFolder page(instance_, config_);
    page.hideBack = hideBack;
    const int result = ended(page.doModal(GetActiveWindow()));
    if (result == wizard::kNext) folder = page.folder;
    return result;
}

int WizardDialogPages::ended(INT_PTR result) {
    if (result != -1) return static_cast<int>(result);
    notShownError_ = GetLastError();
    return wizard::kNotShown;
}
