/*
 * Shows a notice page that ends only through IDOK: the other command it knows, IDCANCEL, is
 * swallowed.
 */
#include "wizard/CQuorPluginDialog.h"

#include "resources/resource.h"

CQuorPluginDialog::CQuorPluginDialog(HINSTANCE instance) : WizardDialog(instance, IDD_QUOR_PLUGIN) {}

int CQuorPluginDialog::show() { return static_cast<int>(doModal(GetActiveWindow())); }

BOOL CQuorPluginDialog::onInitDialog() {
    createBackgroundBrush();
    suppressCloseBox();
    createFonts(11, false);
    setFontsOnAllChildren(IDC_PLUGIN_TITLE, titleFont(), normalFont());
    focus(IDOK);
    bringToFront(IDOK);
    return FALSE;
}

bool CQuorPluginDialog::onCommand(int id) {
    if (id == IDOK) {
        endWith(IDOK);
        return true;
    }
    // True reports the command as handled, so nothing else acts on it, and without endWith() the
    // page stays open.
    return id == IDCANCEL;  // Escape: nothing
}

HBRUSH CQuorPluginDialog::onCtlColorStatic(HDC dc, int id) {
    if (id == IDC_PLUGIN_TITLE) return paintOnBackground(dc, nullptr);
    return paintOnBand(dc, nullptr);
}
