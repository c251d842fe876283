#include "wizard/test/ControlTextFit.h"

#include <commctrl.h>

#include <sstream>

#include "base/Tstrings.h"
#include "wizard/GdiObject.h"

namespace {

// Room a push button keeps around its text (its 3D border and focus rectangle), and a check box
// between its box and its text, in pixels at 96 dots per inch; on a finer screen they grow with it.
const int kButtonMargin = 6;
const int kCheckBoxGap = 4;

int screenDpi(HDC dc) { return GetDeviceCaps(dc, LOGPIXELSX); }

// A memory device context compatible with the screen, deleted with its scope.
class MeasuringContext {
public:
    MeasuringContext() : dc_(CreateCompatibleDC(nullptr)) {}
    ~MeasuringContext() {
        if (dc_) DeleteDC(dc_);
    }
    MeasuringContext(const MeasuringContext&) = delete;
    MeasuringContext& operator=(const MeasuringContext&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

std::wstring className(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

std::wstring windowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, &text[0], length + 1)));
    return text;
}

// A link's text without its anchor tags.
std::wstring withoutMarkup(const std::wstring& text) {
    std::wstring plain;
    bool inTag = false;
    for (const wchar_t c : text) {
        if (c == L'<') inTag = true;
        else if (c == L'>' && inTag) inTag = false;
        else if (!inTag) plain += c;
    }
    return plain;
}

// The font the dialog draws `control` with: what its colour handler selects into the painting
// device context, else the control's own, else the dialog's.
HFONT drawingFont(HWND dialog, HWND control, UINT colourMessage, HDC dc) {
    AutoFont marker(CreateFontW(-7, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, L"Marker"));
    const HGDIOBJ before = SelectObject(dc, marker.get());
    if (colourMessage) SendMessageW(dialog, colourMessage, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
    const HGDIOBJ selected = GetCurrentObject(dc, OBJ_FONT);
    SelectObject(dc, before);
    if (selected != marker.get()) return static_cast<HFONT>(selected);
    if (const HFONT own = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0))) return own;
    return reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
}

SIZE measure(HDC dc, HFONT font, const std::wstring& text, UINT format, LONG width, std::wstring& face) {
    const HGDIOBJ before = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    LOGFONTW description = {};
    if (font && GetObjectW(font, sizeof(description), &description)) {
        face = std::wstring(description.lfFaceName) + L" " + std::to_wstring(description.lfHeight) +
               (description.lfWeight >= FW_BOLD ? L" bold" : L"");
    } else {
        face = L"no valid font";  // a deleted font: the control draws with the system's
    }
    RECT area = {0, 0, width, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, format | DT_CALCRECT);
    SelectObject(dc, before);
    return SIZE{area.right - area.left, area.bottom - area.top};
}

// The part of `rect` (in the dialog's client coordinates) that lies inside the dialog's client
// area: a control may reach past the dialog's edge, where nothing of it shows.
RECT insideDialog(HWND dialog, RECT rect) {
    RECT area = {}, shown = {};
    GetClientRect(dialog, &area);
    if (!IntersectRect(&shown, &rect, &area)) return RECT{};
    return shown;
}

SIZE visibleSize(HWND dialog, HWND control) {
    RECT client = {};
    GetClientRect(control, &client);
    MapWindowPoints(control, dialog, reinterpret_cast<POINT*>(&client), 2);
    const RECT shown = insideDialog(dialog, client);
    return SIZE{shown.right - shown.left, shown.bottom - shown.top};
}

RECT visibleWindow(HWND dialog, HWND control) {
    RECT outer = {};
    GetWindowRect(control, &outer);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&outer), 2);
    return insideDialog(dialog, outer);
}

UINT staticFormat(LONG style) {
    UINT format = DT_EXPANDTABS;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    if (style & SS_EDITCONTROL) format |= DT_EDITCONTROL;
    switch (style & SS_TYPEMASK) {
        case SS_LEFTNOWORDWRAP:
            return format;
        case SS_LEFT:
        case SS_CENTER:
        case SS_RIGHT:
            return (style & SS_CENTERIMAGE) ? format | DT_SINGLELINE : format | DT_WORDBREAK;
        default:
            return 0;  // frames, pictures: no text
    }
}

bool measureOne(HWND dialog, HWND control, HDC dc, ControlTextFit& fit) {
    if (!IsWindowVisible(control)) return false;
    const std::wstring kind = className(control);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    fit.id = GetDlgCtrlID(control);
    fit.available = visibleSize(dialog, control);
    fit.area = visibleWindow(dialog, control);
    UINT format = 0;
    UINT colourMessage = WM_CTLCOLORSTATIC;
    if (_wcsicmp(kind.c_str(), L"Static") == 0) {
        fit.kind = L"static";
        format = staticFormat(style);
        if (!format) return false;
    } else if (_wcsicmp(kind.c_str(), L"Button") == 0) {
        const LONG type = style & BS_TYPEMASK;
        if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX) {
            fit.kind = L"check box";
            fit.available.cx -= GetSystemMetrics(SM_CXMENUCHECK) + MulDiv(kCheckBoxGap, screenDpi(dc), 96);
        } else if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
            fit.kind = L"button";
            colourMessage = WM_CTLCOLORBTN;
            fit.available.cx -= MulDiv(kButtonMargin, screenDpi(dc), 96);
        } else {
            return false;
        }
        format = DT_SINGLELINE;
        if (style & BS_MULTILINE) format = DT_WORDBREAK;
    } else if (_wcsicmp(kind.c_str(), WC_LINK) == 0) {
        fit.kind = L"link";
        format = DT_WORDBREAK | DT_NOPREFIX;
        colourMessage = 0;  // a link draws in its own font
    } else {
        return false;
    }
    // The font first: a page may set a control's text while it paints it.
    const HFONT font = drawingFont(dialog, control, colourMessage, dc);
    fit.text = windowText(control);
    if (fit.kind == L"link") fit.text = withoutMarkup(fit.text);
    if (fit.text.empty()) return false;
    fit.needed = measure(dc, font, fit.text, format, fit.available.cx, fit.face);
    return true;
}

}  // namespace

std::string ControlTextFit::describe() const {
    std::ostringstream out;
    out << tstrings::toUtf8(kind) << " " << id << " \"" << tstrings::toUtf8(text) << "\" in " << tstrings::toUtf8(face)
        << " needs " << needed.cx << "x" << needed.cy << ", has " << available.cx << "x" << available.cy << " at "
        << area.left << "," << area.top << "-" << area.right << "," << area.bottom;
    return out.str();
}

std::vector<ControlTextFit> measureControls(HWND dialog) {
    std::vector<ControlTextFit> fits;
    const MeasuringContext context;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        ControlTextFit fit;
        if (measureOne(dialog, child, context.get(), fit)) fits.push_back(fit);
    }
    return fits;
}

std::vector<std::pair<ControlTextFit, ControlTextFit>> overlappingControls(const std::vector<ControlTextFit>& fits) {
    std::vector<std::pair<ControlTextFit, ControlTextFit>> pairs;
    for (size_t first = 0; first < fits.size(); ++first) {
        for (size_t second = first + 1; second < fits.size(); ++second) {
            RECT common = {};
            if (IntersectRect(&common, &fits[first].area, &fits[second].area))
                pairs.emplace_back(fits[first], fits[second]);
        }
    }
    return pairs;
}
