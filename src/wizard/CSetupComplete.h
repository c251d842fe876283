#pragma once

#include "wizard/FinalPaneRules.h"
#include "wizard/IDialog.h"
#include "wizard/WizardDialog.h"

// The last page of a successful install: the update note and its link, and, as the data says,
// the line that Windows must restart, the security-level text, the verification text, the
// browser restart check box and Back. Close
// (also Escape) ends the walk; with the restart offered but unchecked, it first asks whether to
// restart the browsers anyway.
class CSetupComplete : public WizardDialog, public IDialog {
public:
    // `data` is read at the start and written back at the end; it must outlive the page.
    CSetupComplete(HINSTANCE instance, SetupCompleteData& data);

    int show() override;

protected:
    BOOL onInitDialog() override;
    bool onCommand(int id) override;
    HBRUSH onCtlColorStatic(HDC dc, int id) override;

private:
    void show(int id, bool visible);
    bool restartChecked() const;
    void close();
    void back();

    SetupCompleteData& data_;
};
