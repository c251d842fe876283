#pragma once

#include <windows.h>

#include "wizard/WizardFlow.h"

class InstallConfigData;

// The wizard's pages as real dialogs, each modal and owned by the window active at the call.
class WizardDialogPages : public wizard::WizardPages {
public:
    WizardDialogPages(HINSTANCE instance, const InstallConfigData& config) : instance_(instance), config_(config) {}

    int showWelcome(bool& changeFolder) override;
    int showFolder(bool hideBack, std::string& folder) override;
    unsigned long notShownError() const override { return notShownError_; }

private:
    // The dialog's end code; a page that could not be created keeps its system error.
    int ended(INT_PTR result);

    unsigned long notShownError_ = 0;
    HINSTANCE instance_;
    const InstallConfigData& config_;
};
