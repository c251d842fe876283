#pragma once

#include "wizard/IDialog.h"
#include "wizard/WizardDialog.h"

// Tells the user that runtime content is disabled in web browsers and how to enable it. Only
// Next leaves it: the close box is greyed and Escape does nothing.
class CQuorPluginDialog : public WizardDialog, public IDialog {
public:
    explicit CQuorPluginDialog(HINSTANCE instance);

    int show() override;

protected:
    BOOL onInitDialog() override;
    bool onCommand(int id) override;
    HBRUSH onCtlColorStatic(HDC dc, int id) override;
};
