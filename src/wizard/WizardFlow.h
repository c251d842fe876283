#pragma once

#include <string>

// The first pages of an interactive install: welcome, then, when the user asks for it (or the
// development kit's installer started this one), the destination folder, with Back leading to
// a new welcome page whose check box is already set.
namespace wizard {

// End codes of the pages; kNotShown when the page could not be created.
enum PageResult { kNext = 1, kCancel = 2, kWelcomeBack = 1029, kNotShown = -1 };

// Shows the real pages; the flow only sees their end codes.
class WizardPages {
public:
    virtual ~WizardPages() = default;
    // The welcome page with its "Change destination folder" check box preset to `changeFolder`;
    // after Install, `changeFolder` holds the check box.
    virtual int showWelcome(bool& changeFolder) = 0;
    // The destination-folder page, without Back when `hideBack`; after Next, `folder` holds the
    // folder shown.
    virtual int showFolder(bool hideBack, std::string& folder) = 0;
    // After a page answered kNotShown: the system error that kept it from being created.
    virtual unsigned long notShownError() const = 0;
};

enum class WizardOutcome { kInstall, kCancelledOnWelcome, kCancelledOnFolder, kPageNotShown };

struct WizardResult {
    WizardOutcome outcome = WizardOutcome::kInstall;
    // Whether the folder page ended with Next, and the folder it showed.
    bool folderChosen = false;
    std::string folder;
    // kPageNotShown: the page ("Welcome" or "Change Folder") and its system error.
    std::string notShownPage;
    unsigned long notShownError = 0;
};

// Walks the pages until the user installs or cancels. A page that could not be created ends
// the walk: the user neither chose to install nor to cancel. Any other end code of the welcome
// page but Install cancels; the folder page's Cancel cancels, Back returns to welcome, Next and
// anything else go on to the install.
WizardResult runWizard(WizardPages& pages, bool launchedFromQdk);

}  // namespace wizard
