#include "wizard/SysLink.h"

#include <commctrl.h>

#include "base/Logger.h"
#include "base/Tstrings.h"
#include "wizard/LinkMarkup.h"

namespace {

const int kLinkSlack = 4;

std::wstring windowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, &text[0], length + 1)));
    return text;
}

// The visible text's extent on one line in the control's font.
SIZE textExtent(HWND link, const std::wstring& text) {
    SIZE size = {0, 0};
    const HDC dc = GetDC(link);
    if (!dc) return size;
    const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(link, WM_GETFONT, 0, 0)));
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(link, dc);
    return size;
}

bool hasLink(HWND link) {
    LITEM item = {};
    item.mask = LIF_ITEMINDEX;
    item.iLink = 0;
    return SendMessageW(link, LM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)) != FALSE;
}

// Some link controls read markup only until they are given a font (one system takes the
// font's break character for the blank between "<A" and "HREF"); a dialog gives every control
// its font at creation. Such a control is replaced by a new one that reads the markup when it is
// created, in the same place, order, style and font.
HWND setMarkup(HWND link, const std::wstring& markup) {
    SetWindowTextW(link, markup.c_str());
    if (hasLink(link)) return link;
    const HWND dialog = GetParent(link);
    RECT area = {};
    GetWindowRect(link, &area);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&area), 2);
    const HWND fresh = CreateWindowExW(
        static_cast<DWORD>(GetWindowLongPtrW(link, GWL_EXSTYLE)), WC_LINK, markup.c_str(),
        static_cast<DWORD>(GetWindowLongPtrW(link, GWL_STYLE)), area.left, area.top, area.right - area.left,
        area.bottom - area.top, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(GetDlgCtrlID(link))),
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(link, GWLP_HINSTANCE)), nullptr);
    if (!fresh) return link;
    SendMessageW(fresh, WM_SETFONT, SendMessageW(link, WM_GETFONT, 0, 0), FALSE);
    SetWindowPos(fresh, link, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Some link controls delete the font they were given when they go: the old one gives the
    // dialog's font back first.
    SendMessageW(link, WM_SETFONT, 0, FALSE);
    DestroyWindow(link);
    return fresh;
}

void shrinkAndCentre(HWND link, const std::wstring& visible) {
    const HWND dialog = GetParent(link);
    RECT control = {}, client = {};
    if (!dialog || !GetWindowRect(link, &control) || !GetClientRect(dialog, &client)) return;
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&control), 2);
    SIZE text = textExtent(link, visible);
    // A few pixels of slack: a link control that gets exactly the measured width may still
    // break its last word onto a line it does not show.
    text.cx += kLinkSlack;
    if (text.cx <= kLinkSlack || text.cx >= control.right - control.left) return;
    const int x = (client.right - client.left - text.cx) / 2;
    SetWindowPos(link, nullptr, x, control.top, text.cx, text.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void MakeLink4SysLinkCtrl(HWND link, const std::string& url) {
    if (!link || url.empty()) {
        QRT_LOG_ERROR("Wrong params: wnd=" << link << ", url=" << url);
        return;
    }
    const std::string text = tstrings::toUtf8(windowText(link));
    std::string markup;
    if (!linkmarkup::toAnchor(text, url, markup)) {
        QRT_LOG_ERROR("Cannot find open/close tag(s): url=" << url << ", text=" << text);
        return;
    }
    link = setMarkup(link, tstrings::toUtf16(markup));
    shrinkAndCentre(link, tstrings::toUtf16(linkmarkup::visibleText(text)));
}
