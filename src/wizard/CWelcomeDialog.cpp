/*
 * Runs the welcome page as a modal exchange over changeFolder. On opening, the flag sets the check
 * box, then texts, fonts and links are put in place; Install reads the box back and ends the page,
 * while Cancel asks for confirmation first. The caller sets changeFolder before showing the page
 * and reads it after Install.
 */
#include "wizard/CWelcomeDialog.h"

#include "base/Tstrings.h"
#include "locale/StringResource.h"
#include "metrics/ProductValues.h"
#include "resources/resource.h"
#include "wizard/SysLink.h"

CWelcomeDialog::CWelcomeDialog(HINSTANCE instance) : WizardDialog(instance, IDD_WELCOME) {}

BOOL CWelcomeDialog::onInitDialog() {
    createBackgroundBrush();
    setText(IDC_WELCOME_TITLE, IDS_WELCOME_TITLE);
    setText(IDC_WELCOME_TEXT, IDS_WELCOME_TEXT);
    if (changeFolder) CheckDlgButton(window(), IDC_CHANGE_FOLDER_CHECK, BST_CHECKED);
    createFonts(12, false);
    setFontsOnAllChildren(IDC_WELCOME_TITLE, titleFont(), normalFont());
    // After the fonts: the links measure their texts in the font they will show.
    makeLink(IDC_DATA_LINK, IDS_DATA_URL);
    makeLink(IDC_LICENSE_LINK, IDS_LICENSE_URL);
    focus(IDOK);
    bringToFront(IDOK);
    // FALSE tells the dialog manager that the focus was set by hand; TRUE would let it choose the
    // focused control itself.
    return FALSE;
}

void CWelcomeDialog::setText(int id, unsigned stringId) {
    SetDlgItemTextW(window(), id, StringResource(stringId, instance()).wide().c_str());
}

void CWelcomeDialog::makeLink(int id, unsigned urlStringId) {
    MakeLink4SysLinkCtrl(item(id), StringResource(urlStringId, instance()).utf8());
}

bool CWelcomeDialog::onCommand(int id) {
    if (id == IDOK) {
        EnableWindow(window(), FALSE);
        // Read before endWith, while the page and its check box still exist.
        changeFolder = IsDlgButtonChecked(window(), IDC_CHANGE_FOLDER_CHECK) == BST_CHECKED;
        endWith(IDOK);
        return true;
    }
    if (id == IDCANCEL) {
        cancel();
        return true;
    }
    return false;
}

// Escape and the caption's close button arrive here too.
void CWelcomeDialog::cancel() {
    // A refused confirmation leaves the page open and the install status as it was.
    if (!confirmCancel()) return;
    SetInstallStatusDeclined();
    endWith(IDCANCEL);
}

HBRUSH CWelcomeDialog::onCtlColorStatic(HDC dc, int id) {
    if (id == IDC_WELCOME_TITLE || id == IDC_CHANGE_FOLDER_CHECK) return paintOnBackground(dc, nullptr);
    return paintOnBand(dc, nullptr);
}
