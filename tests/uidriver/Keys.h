#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The keyboard side of the driver: the controls of a page that take input, in reading order,
// and the keys typed into a page as the keyboard would (uidriver keys, described in
// uidriver.cpp).
namespace uidriver {

struct Placed {
    HWND control;
    RECT area;
};

// The controls of `window` that take input, as a reader meets them: rows from top to bottom (a
// control whose top lies above the middle of a row's first control is on that row), each row
// from left to right, by their places on the screen.
std::vector<Placed> inputsInReadingOrder(HWND window);

// Brings the page of `caption` to the foreground and types the `count` keys in turn, printing
// the page's state after each; `passing` names pages that may come and go by themselves on the
// way. Returns the command's exit code.
int typeKeys(const std::wstring& caption, const std::vector<std::wstring>& passing, int count, wchar_t** keys);

}  // namespace uidriver
