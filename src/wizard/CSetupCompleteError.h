#pragma once

#include "wizard/WizardDialog.h"

// The last page of a failed install: the engine's error code and a link to the help centre.
class CSetupCompleteError : public WizardDialog {
public:
    explicit CSetupCompleteError(HINSTANCE instance);

    // Set before the page is shown.
    int errorCode = 0;

protected:
    BOOL onInitDialog() override;
    bool onCommand(int id) override;
    HBRUSH onCtlColorStatic(HDC dc, int id) override;
};
