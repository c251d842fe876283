#pragma once

#include "wizard/WizardDialog.h"

// The first page: greeting, the links to the data-collection statement and the licence, consent
// by Install, and the "Change destination folder" check box.
class CWelcomeDialog : public WizardDialog {
public:
    explicit CWelcomeDialog(HINSTANCE instance);

    // In: the check box's initial state (set when the user came back from the folder page).
    // Out, after Install: the check box.
    bool changeFolder = false;

protected:
    BOOL onInitDialog() override;
    bool onCommand(int id) override;
    HBRUSH onCtlColorStatic(HDC dc, int id) override;

private:
    void setText(int id, unsigned stringId);
    void makeLink(int id, unsigned urlStringId);
    void cancel();
};
