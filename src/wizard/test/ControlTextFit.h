#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

// How much room one control's text needs, in the font its dialog really draws it with, and how
// much the control has. The font is the one the dialog selects while painting the control (its
// WM_CTLCOLORSTATIC handler), else the control's own (WM_GETFONT), else the dialog's.
struct ControlTextFit {
    int id = 0;
    std::wstring kind;  // "static", "button", "check box", "link"
    std::wstring text;  // as shown, link markup removed
    std::wstring face;  // the font's face, height and weight as the page asked for it
    SIZE needed = {};
    SIZE available = {};
    RECT area = {};  // the control's window in the dialog's client coordinates, inside the dialog


    bool fits() const { return needed.cx <= available.cx && needed.cy <= available.cy; }
    std::string describe() const;
};

// Every visible static text, push button, check box and link of `dialog` that shows a text.
// The dialog may belong to another thread of this process.
std::vector<ControlTextFit> measureControls(HWND dialog);

// Each pair of the measured controls whose windows overlap: one would draw over the other's text,
// or hide it, or take its clicks.
std::vector<std::pair<ControlTextFit, ControlTextFit>> overlappingControls(const std::vector<ControlTextFit>& fits);
