#include "wizard/CSetupCompleteError.h"

#include "base/Tstrings.h"
#include "locale/StringResource.h"
#include "resources/resource.h"
#include "wizard/FinalPaneRules.h"
#include "wizard/SysLink.h"

CSetupCompleteError::CSetupCompleteError(HINSTANCE instance) : WizardDialog(instance, IDD_SETUP_COMPLETE_ERROR) {}

BOOL CSetupCompleteError::onInitDialog() {
    createBackgroundBrush();
    createFonts(12, false);
    setFont(IDCANCEL, normalFont());
    setFont(IDC_HELP_LINK, normalFont());
    // A static draws in the font it was given, whatever its colour message selects.
    setFont(IDC_ERROR_TITLE, titleFont());
    setFont(IDC_ERROR_CODE, normalFont());
    setFont(IDC_ERROR_HELP_TEXT, normalFont());
    MakeLink4SysLinkCtrl(item(IDC_HELP_LINK), StringResource(IDS_HELP_CENTER_URL, instance()).utf8());
    // The code is known before the page shows; set once, not on every paint.
    const std::string pattern = StringResource(IDS_ERROR_CODE, instance()).utf8();
    SetDlgItemTextW(window(), IDC_ERROR_CODE, tstrings::toUtf16(ErrorCodeText(pattern, errorCode)).c_str());
    focus(IDCANCEL);
    bringToFront(IDCANCEL);
    return FALSE;
}

// Close, Escape and the caption's close box.
bool CSetupCompleteError::onCommand(int id) {
    if (id != IDCANCEL) return false;
    endWith(IDCANCEL);
    return true;
}

HBRUSH CSetupCompleteError::onCtlColorStatic(HDC dc, int id) {
    switch (id) {
        case IDC_ERROR_MARK:
            return paintMark(dc, IDC_ERROR_MARK, IDB_ERROR_MARK);
        case IDC_ERROR_TITLE:
            return paintOnBackground(dc, titleFont());
        case IDC_ERROR_CODE:
        case IDC_ERROR_HELP_TEXT:
            return paintOnBand(dc, normalFont());
        case IDC_HELP_LINK:
            return paintOnBand(dc, nullptr);
        default:
            return backgroundBrush();
    }
}
