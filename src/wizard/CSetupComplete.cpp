#include "wizard/CSetupComplete.h"

#include "BuildSettings.h"
#include "base/Tstrings.h"
#include "locale/StringResource.h"
#include "resources/resource.h"
#include "wizard/SysLink.h"

CSetupComplete::CSetupComplete(HINSTANCE instance, SetupCompleteData& data)
    : WizardDialog(instance, IDD_SETUP_COMPLETE), data_(data) {}

int CSetupComplete::show() { return static_cast<int>(doModal(GetActiveWindow())); }

// A control that the form lacks is skipped.
void CSetupComplete::show(int id, bool visible) {
    if (const HWND control = item(id)) ShowWindow(control, visible ? SW_SHOW : SW_HIDE);
}

BOOL CSetupComplete::onInitDialog() {
    createBackgroundBrush();
    show(IDC_BACK, data_.showBack);
    for (const int id : {IDC_COMPLETE_ALT_MARK2, IDC_COMPLETE_ALT_TITLE2, IDC_COMPLETE_ALT_TITLE, IDC_COMPLETE_ALT_MARK})
        show(id, false);
    show(IDC_VERIFY_TEXT, data_.showVerifyText);
    show(IDC_SECURITY_TEXT, data_.showSecurityText);
    show(IDC_SECURITY_LINK, data_.showSecurityText);
    show(IDC_RESTART_CHECK, data_.showRestartBrowser);
    show(IDC_RESTART_NOTE, data_.showRestartBrowser);
    show(IDC_WINDOWS_RESTART_TEXT, data_.showWindowsRestart);
    if (data_.showRestartBrowser && data_.restartBrowser) CheckDlgButton(window(), IDC_RESTART_CHECK, BST_CHECKED);
    // The title is set once here: setting a text while it is painted would paint it again.
    SetDlgItemTextW(window(), IDC_COMPLETE_TITLE, StringResource(IDS_COMPLETE_TITLE, instance()).wide().c_str());
    createFonts(11, false);
    for (const int id : {IDCANCEL, IDC_BACK, IDC_RESTART_CHECK, IDC_UPDATE_LINK, IDC_SECURITY_LINK})
        setFont(id, normalFont());
    // A static draws in the font it was given, whatever its colour message selects: the texts
    // get theirs here too.
    setFont(IDC_COMPLETE_TITLE, titleFont());
    for (const int id : {IDC_COMPLETE_UPDATE_TEXT, IDC_VERIFY_TEXT, IDC_SECURITY_TEXT, IDC_RESTART_NOTE,
                         IDC_WINDOWS_RESTART_TEXT})
        setFont(id, normalFont());
    // After the fonts: the links measure their texts in the font they will show.
    MakeLink4SysLinkCtrl(item(IDC_UPDATE_LINK),
                         StringResource(IDS_UPDATE_SETTINGS_URL, instance()).utf8());
    MakeLink4SysLinkCtrl(item(IDC_SECURITY_LINK), QRT_SECURITY_LEVEL_URL);
    focus(IDCANCEL);
    bringToFront(IDCANCEL);
    return FALSE;
}

bool CSetupComplete::restartChecked() const {
    return IsDlgButtonChecked(window(), IDC_RESTART_CHECK) == BST_CHECKED;
}

bool CSetupComplete::onCommand(int id) {
    // The Close button carries IDCANCEL, so Escape arrives here as the same command.
    if (id == IDCANCEL) {
        close();
        return true;
    }
    if (id == IDC_BACK) {
        back();
        return true;
    }
    return false;
}

// Without the restart offer Close just ends; an unchecked box gets one more question, asked
// while the page still has its look.
void CSetupComplete::close() {
    // Keeps a second Close or a Back from arriving while the question is open. It is not enabled
    // again, since the page ends in either case.
    EnableWindow(window(), FALSE);
    if (data_.showRestartBrowser) {
        if (restartChecked()) {
            data_.restartBrowser = true;
        } else {
            const std::wstring text = StringResource(IDS_RESTART_QUESTION, instance()).wide();
            const std::wstring caption = StringResource(IDS_RESTART_CAPTION, instance()).wide();
            // Cancel is the default button, so pressing Enter declines. Only OK sets the flag;
            // Cancel, Escape or a box that could not be shown gives false.
            data_.restartBrowser = MessageBoxW(window(), text.c_str(), caption.c_str(),
                                               MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2) == IDOK;
        }
    }
    // Ends the page whatever the answer was: Cancel in the question declines the restart and does
    // not return to the page.
    endWith(IDCANCEL);
}

void CSetupComplete::back() {
    // Going back stores the box as it stands and asks nothing, since the user may still return and
    // change it.
    if (data_.showRestartBrowser) data_.restartBrowser = restartChecked();
    endWith(IDC_BACK);
}

HBRUSH CSetupComplete::onCtlColorStatic(HDC dc, int id) {
    switch (id) {
        case IDC_SUCCESS_MARK:
            return paintMark(dc, IDC_SUCCESS_MARK, IDB_SUCCESS_MARK);
        case IDC_COMPLETE_TITLE:
            return paintOnBackground(dc, titleFont());
        case IDC_COMPLETE_UPDATE_TEXT:
        case IDC_WINDOWS_RESTART_TEXT:
        case IDC_VERIFY_TEXT:
        case IDC_SECURITY_TEXT:
            return paintOnBand(dc, normalFont());
        case IDC_UPDATE_LINK:
        case IDC_SECURITY_LINK: {
            const HBRUSH brush = paintOnBand(dc, normalFont());
            SetTextColor(dc, colour(colours().link));
            return brush;
        }
        case IDC_RESTART_CHECK:
        case IDC_RESTART_NOTE:
            return paintOnBand(dc, nullptr);
        default:
            return backgroundBrush();
    }
}
