#pragma once

#include <windows.h>

#include <string>

// What every command of the driver uses: the bound of its waits, texts and classes of windows,
// finding a top-level window by its caption and waiting until a window's thread has settled.
namespace uidriver {

// The bound of every wait of the driver: QRT_UI_GUARD_MS, or 60 s (see uidriver.cpp).
DWORD hangGuardMs();
std::string utf8(const std::wstring& text);
std::wstring windowText(HWND window);
std::wstring classOf(HWND window);
// A window's caption for the driver's lines; "none" for no window.
std::string captionOf(HWND window);
std::wstring withoutAccelerators(std::wstring text);
// The visible top-level window of that caption now; null when there is none.
HWND findWindow(const std::wstring& caption);
// The visible top-level window of that caption, looked for every `period` ms until `timeout`;
// null when none came.
HWND waitForWindow(const std::wstring& caption, DWORD timeout, DWORD period = 50);
// Returns once the window's thread has handled messages sent to it several times over: a sent
// message is handled before the posted ones, but each round leaves the thread's loop to take
// at least one posted message that was waiting. False when the window went away or hangs.
bool settle(HWND window, DWORD timeout);

}  // namespace uidriver
