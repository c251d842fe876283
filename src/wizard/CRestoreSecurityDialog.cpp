/*
 * Shows a check box for restoring prompts and keeps its state in the caller's RestoreSecurityData.
 * onInitDialog() copies the data to the controls; onCommand() copies the box back before it ends
 * the page with the pressed button's id, which show() returns.
 */
#include "wizard/CRestoreSecurityDialog.h"

#include "base/Tstrings.h"
#include "locale/StringResource.h"
#include "resources/resource.h"
#include "wizard/SysLink.h"

CRestoreSecurityDialog::CRestoreSecurityDialog(HINSTANCE instance, RestoreSecurityData& data)
    : WizardDialog(instance, IDD_RESTORE_SECURITY), data_(data) {}

int CRestoreSecurityDialog::show() { return static_cast<int>(doModal(GetActiveWindow())); }

BOOL CRestoreSecurityDialog::onInitDialog() {
    createBackgroundBrush();
    if (!data_.showBack) ShowWindow(item(IDC_BACK), SW_HIDE);
    if (data_.restorePrompts) CheckDlgButton(window(), IDC_RESTORE_CHECK, BST_CHECKED);
    suppressCloseBox();
    createFonts(11, false);
    setFontsOnAllChildren(IDC_RESTORE_TITLE, titleFont(), normalFont());
    MakeLink4SysLinkCtrl(item(IDC_RESTORE_LINK),
                         StringResource(IDS_RESTORE_PROMPTS_URL, instance()).utf8());
    focus(IDOK);
    return FALSE;
}

bool CRestoreSecurityDialog::onCommand(int id) {
    if (id == IDOK || id == IDC_BACK) {
        // Read before endWith(), while the check box still exists. Both buttons store it, so
        // unchecking and going Back is remembered too.
        data_.restorePrompts = IsDlgButtonChecked(window(), IDC_RESTORE_CHECK) == BST_CHECKED;
        endWith(id);
        return true;
    }
    return id == IDCANCEL;  // Escape: nothing
}

HBRUSH CRestoreSecurityDialog::onCtlColorStatic(HDC dc, int id) {
    if (id == IDC_RESTORE_TITLE) return paintOnBackground(dc, nullptr);
    return paintOnBand(dc, nullptr);
}
