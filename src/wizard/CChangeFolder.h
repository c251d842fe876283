#pragma once

#include <string>

#include "wizard/WizardDialog.h"

class InstallConfigData;

// The destination-folder page: shows the folder the runtime goes to and lets the user choose
// another one with the shell's folder browser. It has no Cancel button; Escape and the close
// box still ask the cancel question.
class CChangeFolder : public WizardDialog {
public:
    // The initial folder: the configuration's INSTALLDIR as given, else the version folder below
    // the system's program-files folder, else empty.
    CChangeFolder(HINSTANCE instance, const InstallConfigData& config);

    // The folder shown (UTF-8); what the caller installs to after Next.
    std::string folder;
    // Hides Back: set when there is no welcome page to go back to.
    bool hideBack = false;

    // The folder the page starts with when the configuration names none.
    static std::string defaultFolder();

protected:
    BOOL onInitDialog() override;
    bool onCommand(int id) override;
    HBRUSH onCtlColorStatic(HDC dc, int id) override;

private:
    void change();
    void showFolder();
};
