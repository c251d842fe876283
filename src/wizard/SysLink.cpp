#include "wizard/SysLink.h"

#include "base/Logger.h"
#include "base/Tstrings.h"
#include "wizard/LinkMarkup.h"

namespace {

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

// Some link controls read the markup in terms of their font (its break character, which a
// substituted face may report oddly): the markup is set while the control has no font of its
// own, then the font is given back.
void setMarkup(HWND link, const std::wstring& markup) {
    const LRESULT font = SendMessageW(link, WM_GETFONT, 0, 0);
    SendMessageW(link, WM_SETFONT, 0, FALSE);
    SetWindowTextW(link, markup.c_str());
    SendMessageW(link, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
}

void shrinkAndCentre(HWND link, const std::wstring& visible) {
    const HWND dialog = GetParent(link);
    RECT control = {}, client = {};
    if (!dialog || !GetWindowRect(link, &control) || !GetClientRect(dialog, &client)) return;
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&control), 2);
    const SIZE text = textExtent(link, visible);
    if (text.cx <= 0 || text.cx >= control.right - control.left) return;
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
    setMarkup(link, tstrings::toUtf16(markup));
    shrinkAndCentre(link, tstrings::toUtf16(linkmarkup::visibleText(text)));
}
