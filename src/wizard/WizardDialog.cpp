#include "wizard/WizardDialog.h"

#include <commctrl.h>

#include <string>

#include "base/Logger.h"
#include "base/Tstrings.h"
#include "browsers/Browsers.h"
#include "locale/StringResource.h"
#include "resources/resource.h"
#include "system/SysInfo.h"
#include "version/ThisBuild.h"
#include "wizard/DialogFont.h"
#include "wizard/PictureScale.h"

namespace {

const int kFirstVistaIndex = 2;

// A name over 63 characters is cut and a failed call gives an empty string; neither can match
// WC_LINK.
std::wstring className(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// The message texts are never used as format strings: the placeholder is filled as text.
std::wstring withVersion(const std::wstring& text) {
    return tstrings::toUtf16(tstrings::fillPlaceholders(tstrings::toUtf8(text), {ThisBuild::kVersion}));
}

}  // namespace

const COLORREF WizardDialog::kBackground = RGB(231, 229, 213);

WizardDialog::WizardDialog(HINSTANCE instance, int templateId) : instance_(instance), templateId_(templateId) {}

// A window that outlives its page object is detached here, so that its later messages find null in
// dialogProc() instead of a destroyed object.
WizardDialog::~WizardDialog() {
    if (window_ && IsWindow(window_)) SetWindowLongPtrW(window_, DWLP_USER, 0);
}

INT_PTR WizardDialog::doModal(HWND owner) {
    const INT_PTR result = DialogBoxParamW(instance_, MAKEINTRESOURCEW(templateId_), owner, &WizardDialog::dialogProc,
                                           reinterpret_cast<LPARAM>(this));
    // The window is gone once the modal call returns; clearing the handle keeps the destructor and
    // releaseGdi() from touching a stale one.
    window_ = nullptr;
    return result;
}

HWND WizardDialog::createModeless(HWND parent) {
    return CreateDialogParamW(instance_, MAKEINTRESOURCEW(templateId_), parent, &WizardDialog::dialogProc,
                              reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK WizardDialog::dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WizardDialog* dialog = nullptr;
    if (message == WM_INITDIALOG) {
        dialog = reinterpret_cast<WizardDialog*>(lParam);
        // Set before handle() runs, because onInitDialog() already reaches its controls through
        // item().
        dialog->window_ = window;
        SetWindowLongPtrW(window, DWLP_USER, lParam);
    } else {
        dialog = reinterpret_cast<WizardDialog*>(GetWindowLongPtrW(window, DWLP_USER));
    }
    // Messages that arrive before WM_INITDIALOG, such as WM_SETFONT, find no object yet and get
    // the default handling.
    if (!dialog) return FALSE;
    // An exception must not unwind through the system's window code, so it is logged here and the
    // message counts as not handled.
    try {
        return dialog->handle(message, wParam, lParam);
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
    return FALSE;
}

INT_PTR WizardDialog::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            return onInitDialog();
        case WM_COMMAND:
            return onCommand(LOWORD(wParam)) ? TRUE : FALSE;
        case WM_CTLCOLORDLG:
            // A null brush equals FALSE, so before createBackgroundBrush() or after releaseGdi()
            // the dialog falls back to the system colour.
            return reinterpret_cast<INT_PTR>(background_.get());
        case WM_CTLCOLORSTATIC:
            return reinterpret_cast<INT_PTR>(ctlColorStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)));
        case WM_NOTIFY:
            if (lParam && activateLink(*reinterpret_cast<const NMHDR*>(lParam))) {
                // A dialog procedure's return value only says that the message was handled; the
                // answer to the notification itself goes into DWLP_MSGRESULT.
                SetWindowLongPtrW(window_, DWLP_MSGRESULT, 0);
                return TRUE;
            }
            break;
        case WM_DESTROY:
            onDestroy();
            // The child windows still exist during the parent's WM_DESTROY, so releaseGdi() can
            // still reach the link controls. After endWith() this is a second release, which finds
            // the handles already null.
            releaseGdi();
            return FALSE;
        default:
            break;
    }
    INT_PTR result = FALSE;
    if (onMessage(message, wParam, lParam, result)) return result;
    return FALSE;
}

bool WizardDialog::onMessage(UINT, WPARAM, LPARAM, INT_PTR&) { return false; }

HBRUSH WizardDialog::ctlColorStatic(HDC dc, HWND control) {
    const int id = GetDlgCtrlID(control);
    if (id == IDC_HEADER) return paintHeader(dc, control);
    if (id == IDC_BODY_BAND) return paintOnBand(dc, nullptr);
    return onCtlColorStatic(dc, id);
}

HBRUSH WizardDialog::onCtlColorStatic(HDC, int) { return background_.get(); }

// The header picture is stretched over the whole control; the control itself draws nothing.
HBRUSH WizardDialog::paintHeader(HDC dc, HWND control) {
    if (!header_.valid())
        header_.reset(static_cast<HBITMAP>(
            LoadImageW(instance_, MAKEINTRESOURCEW(IDB_HEADER), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));
    RECT area = {};
    if (header_.valid() && GetClientRect(control, &area)) {
        SetStretchBltMode(dc, HALFTONE);
        StretchBlt(dc, 0, 0, area.right, area.bottom, header_.dc(), 0, 0, header_.size().cx, header_.size().cy,
                   SRCCOPY);
    }
    // The picture is drawn while the control is only asking for its colours; a hollow brush keeps
    // the control's background fill from covering it.
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

HBRUSH WizardDialog::paintMark(HDC dc, int controlId, int bitmapId) {
    const HWND control = item(controlId);
    if (!control || !IsWindowVisible(control)) return background_.get();
    if (!mark_.valid())
        mark_.reset(static_cast<HBITMAP>(
            LoadImageW(instance_, MAKEINTRESOURCEW(bitmapId), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));
    RECT area = {};
    if (mark_.valid() && GetClientRect(control, &area)) {
        const SIZE image = mark_.size();
        const picturescale::Extent drawn = picturescale::drawnSize(
            {image.cx, image.cy}, GetDeviceCaps(dc, LOGPIXELSY), {area.right - area.left, area.bottom - area.top});
        SetStretchBltMode(dc, HALFTONE);
        StretchBlt(dc, 0, 0, drawn.width, drawn.height, mark_.dc(), 0, 0, image.cx, image.cy, SRCCOPY);
    }
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

HBRUSH WizardDialog::paintOnBackground(HDC dc, HFONT font) {
    SetBkMode(dc, TRANSPARENT);
    if (colours_.system) SetTextColor(dc, colour(colours_.backgroundText));
    if (font) SelectObject(dc, font);
    return background_.get();
}

HBRUSH WizardDialog::paintOnBand(HDC dc, HFONT font) {
    SetBkMode(dc, TRANSPARENT);
    SetBkColor(dc, colour(colours_.band));
    if (colours_.system) SetTextColor(dc, colour(colours_.bandText));
    if (font) SelectObject(dc, font);
    return bandBrush();
}

// The system's own brush of its window colour: the band's colour in the system's palette.
HBRUSH WizardDialog::bandBrush() const {
    return colours_.system ? GetSysColorBrush(COLOR_WINDOW) : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
}

bool WizardDialog::activateLink(const NMHDR& header) {
    if (header.code != NM_CLICK && header.code != NM_RETURN) return false;
    // Other common controls send NM_CLICK too, with different structures behind the header, so the
    // class is checked before the cast to NMLINK.
    if (className(header.hwndFrom) != WC_LINK) return false;
    const NMLINK& link = reinterpret_cast<const NMLINK&>(header);
    browsers::launchDefault(tstrings::toUtf8(link.item.szUrl));
    return true;
}

namespace {

pagecolours::Rgb systemColour(int index) {
    const COLORREF value = GetSysColor(index);
    return {GetRValue(value), GetGValue(value), GetBValue(value)};
}

bool highContrastOn() {
    HIGHCONTRASTW state = {};
    state.cbSize = sizeof(state);
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(state), &state, 0) &&
           (state.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

}  // namespace

void WizardDialog::createBackgroundBrush() {
    const pagecolours::SystemColours system{systemColour(COLOR_WINDOW), systemColour(COLOR_WINDOWTEXT),
                                            systemColour(COLOR_BTNFACE), systemColour(COLOR_BTNTEXT),
                                            systemColour(COLOR_HOTLIGHT)};
    const bool highContrast = highContrastOn();
    colours_ = pagecolours::choose(highContrast, system);
    if (colours_.system) QRT_LOG_INFO("The pages use the system's colours (high contrast " << (highContrast ? "on" : "off") << ").");
    background_.reset(CreateSolidBrush(colour(colours_.background)));
}

void WizardDialog::createFonts(int titlePoints, bool withSmall) {
    normal_.reset(CreateDialogFont(false, 10));
    title_.reset(CreateDialogFont(true, titlePoints));
    // Without `withSmall`, smallFont() stays null, and the paint helpers given null leave the
    // control's own font selected.
    if (withSmall) small_.reset(CreateDialogFont(false, 8));
}

void WizardDialog::releaseGdi() {
    // Some link controls delete the font they were given when they go, after the page's own
    // fonts are gone: they give the page's font back before it is deleted.
    if (window_) {
        for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (className(child) == WC_LINK) SendMessageW(child, WM_SETFONT, 0, FALSE);
    }
    background_.reset();
    header_.reset();
    mark_.reset();
    normal_.reset();
    title_.reset();
    small_.reset();
}

void WizardDialog::setFont(int id, HFONT font) {
    if (const HWND control = item(id)) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void WizardDialog::setFontsOnAllChildren(int titleId, HFONT title, HFONT normal) {
    for (HWND child = GetTopWindow(window_); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const HFONT font = GetDlgCtrlID(child) == titleId ? title : normal;
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
}

void WizardDialog::focus(int id) {
    // WM_NEXTDLGCTL, unlike a plain SetFocus(), also keeps the dialog's default button in step
    // with the focus.
    if (const HWND control = item(id)) SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

void WizardDialog::bringToFront(int defaultButtonId) {
    if (SysInfo::getOsIndex() >= kFirstVistaIndex) {
        // Going topmost lifts the page over other windows; the second call drops that status but
        // leaves the page in front. Without it the page would stay above everything.
        SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetWindowPos(window_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    } else if (const HWND button = item(defaultButtonId)) {
        SetForegroundWindow(button);
    }
}

void WizardDialog::suppressCloseBox() {
    SetWindowLongPtrW(window_, GWL_STYLE, GetWindowLongPtrW(window_, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_MAXIMIZEBOX));
    if (const HMENU menu = GetSystemMenu(window_, FALSE)) EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
}

bool WizardDialog::confirmCancel() {
    const std::wstring text = withVersion(StringResource(IDS_CANCEL_QUESTION, instance_).wide());
    const std::wstring caption = StringResource(IDS_SETUP_CAPTION, instance_).wide();
    // No is the default button, so a stray Enter does not cancel the setup, and a message box that
    // fails to open returns 0 and counts as No.
    return MessageBoxW(window_, text.c_str(), caption.c_str(), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

// EndDialog() only marks the dialog for closing, so the page is disabled first to keep input away
// while its fonts and brushes are deleted. WM_DESTROY follows later, so onDestroy() then runs with
// those handles already null.
void WizardDialog::endWith(int code) {
    EnableWindow(window_, FALSE);
    releaseGdi();
    EndDialog(window_, code);
}
