#pragma once

#include "wizard/FinalPaneRules.h"
#include "wizard/IDialog.h"
#include "wizard/WizardDialog.h"

// Offers to restore the security prompts the user hid. The check box starts from the data and is
// written back on Next and on Back, so the choice survives walking back and forth; it is applied
// only after the walk. The close box is greyed and Escape does nothing.
class CRestoreSecurityDialog : public WizardDialog, public IDialog {
public:
    // `data` must outlive the page.
    CRestoreSecurityDialog(HINSTANCE instance, RestoreSecurityData& data);

    int show() override;

protected:
    BOOL onInitDialog() override;
    bool onCommand(int id) override;
    HBRUSH onCtlColorStatic(HDC dc, int id) override;

private:
    RestoreSecurityData& data_;
};
