#pragma once

#include <windows.h>

#include "wizard/GdiObject.h"
#include "wizard/PageColours.h"

// The frame every wizard page shares: the template from the resources, shown modally or created
// modeless, and the shared look (background, header picture, white body band, fonts, links,
// cancel question). A page class adds its own controls and handlers.
//
// The page owns every GDI object it creates; releaseGdi() deletes them all, and each page
// calls it before its window ends (endWith() does so for modal pages).
class WizardDialog {
public:
    static const COLORREF kBackground;  // RGB(231, 229, 213)

    WizardDialog(HINSTANCE instance, int templateId);
    virtual ~WizardDialog();
    WizardDialog(const WizardDialog&) = delete;
    WizardDialog& operator=(const WizardDialog&) = delete;

    // Shows the page modally; its end code, or -1 when it could not be created (the last
    // system error is then the creation error).
    INT_PTR doModal(HWND owner);
    // Creates the page modeless on the calling thread; null (last error set) on failure.
    HWND createModeless(HWND parent);

    HWND window() const { return window_; }
    HINSTANCE instance() const { return instance_; }

protected:
    // WM_INITDIALOG: the return value as the dialog procedure's (false after moving the focus).
    virtual BOOL onInitDialog() = 0;
    // WM_COMMAND of a control or an accelerator; true when handled.
    virtual bool onCommand(int id) = 0;
    // WM_CTLCOLORSTATIC for the page's own controls; the shared rules (header, body band) have
    // already been applied when this is called.
    virtual HBRUSH onCtlColorStatic(HDC dc, int id);
    // Messages the frame does not handle itself; true when handled, with `result` set.
    virtual bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result);
    // WM_DESTROY, before the GDI state goes.
    virtual void onDestroy() {}

    // Deletes the page's fonts, brush and pictures; each handle is null afterwards. Pages with
    // fonts of their own override it and call the base.
    virtual void releaseGdi();

    HWND item(int id) const { return GetDlgItem(window_, id); }
    // The page's fonts: normal 10 points, the title bold in `titlePoints`, and the small one
    // (8 points) when `withSmall`.
    void createFonts(int titlePoints, bool withSmall);
    HFONT normalFont() const { return normal_.get(); }
    HFONT titleFont() const { return title_.get(); }
    HFONT smallFont() const { return small_.get(); }
    // Chooses the page's colours (its own, or the system's while high contrast is on: see
    // PageColours.h) and creates the brushes of the background and the band.
    void createBackgroundBrush();
    HBRUSH backgroundBrush() const { return background_.get(); }
    // The body band's brush: white in the page's own colours, the system's window colour in the
    // system's (a stock or system brush, never deleted).
    HBRUSH bandBrush() const;
    const pagecolours::Palette& colours() const { return colours_; }
    static COLORREF colour(pagecolours::Rgb rgb) { return RGB(rgb.red, rgb.green, rgb.blue); }
    // Texts drawn on the background: transparent, in the background's text colour, in `font` when
    // given.
    HBRUSH paintOnBackground(HDC dc, HFONT font);
    // Texts drawn on the body band (white in the page's own colours), in the band's text colour.
    HBRUSH paintOnBand(HDC dc, HFONT font);
    // A mark picture (`bitmapId`) drawn at the top left of the control while the control is
    // visible, grown with the screen's DPI like the texts beside it (as it is at 96); the bitmap is
    // loaded once and released with the page's GDI state.
    HBRUSH paintMark(HDC dc, int controlId, int bitmapId);
    // Sends `font` to the controls (redraw on).
    void setFont(int id, HFONT font);
    // The title font to `titleId`, the normal font to every other child window.
    void setFontsOnAllChildren(int titleId, HFONT title, HFONT normal);
    // Moves the focus to the control `id` without letting the system move it again.
    void focus(int id);
    // Raises the page above other windows without keeping it there.
    void bringToFront(int defaultButtonId);
    // Removes the maximise box and greys the Close item and the caption's close button.
    void suppressCloseBox();
    // The question before a cancel; true for Yes.
    bool confirmCancel();
    // Ends a modal page: disables it, deletes the GDI state, ends with `code`.
    void endWith(int code);

private:
    static INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam);
    HBRUSH ctlColorStatic(HDC dc, HWND control);
    bool activateLink(const NMHDR& header);
    HBRUSH paintHeader(HDC dc, HWND control);

    HINSTANCE instance_;
    int templateId_;
    HWND window_ = nullptr;
    pagecolours::Palette colours_ = pagecolours::ownColours();
    AutoBrush background_;
    MemoryBitmap header_;
    MemoryBitmap mark_;
    AutoFont normal_;
    AutoFont title_;
    AutoFont small_;
};
