#include "Keys.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "DriverWindows.h"

namespace uidriver {
namespace {

LONG buttonType(HWND child) { return GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK; }

bool isCheckBox(HWND child) {
    if (_wcsicmp(classOf(child).c_str(), L"Button") != 0) return false;
    const LONG type = buttonType(child);
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}

// A control the user can reach and use: shown, enabled, and a tab stop, a button (a group box is
// only a frame) or a link.
bool takesInput(HWND child) {
    if (!IsWindowVisible(child) || !IsWindowEnabled(child)) return false;
    if (GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) return true;
    const std::wstring name = classOf(child);
    if (_wcsicmp(name.c_str(), WC_LINK) == 0) return true;
    return _wcsicmp(name.c_str(), L"Button") == 0 && buttonType(child) != BS_GROUPBOX;
}



// One key as typed: the modifiers go down in order, then the key goes down and up, then the
// modifiers come up in reverse order.
struct Stroke {
    std::vector<WORD> modifiers;
    WORD key = 0;
};

enum class KeyName { kKnown, kUnknown, kUntypable };

// The underlined letter of a control's text: the one after a single '&' ("&&" is a plain '&').
wchar_t underlined(const std::wstring& text) {
    for (size_t at = 0; at + 1 < text.size(); ++at) {
        if (text[at] != L'&') continue;
        if (text[at + 1] != L'&') return text[at + 1];
        ++at;
    }
    return 0;
}

void addModifier(Stroke& stroke, WORD modifier) {
    if (std::find(stroke.modifiers.begin(), stroke.modifiers.end(), modifier) == stroke.modifiers.end())
        stroke.modifiers.push_back(modifier);
}

// The key of the keyboard's layout that types `letter` (its lower case, as mnemonics match either),
// with the modifiers the layout needs for it.
KeyName letterKey(wchar_t letter, Stroke& stroke) {
    wchar_t lower[2] = {letter, 0};
    CharLowerW(lower);
    const SHORT scan = VkKeyScanW(lower[0]);
    if (scan == -1) return KeyName::kUntypable;
    const BYTE shifts = HIBYTE(scan);
    if (shifts & 1) addModifier(stroke, VK_SHIFT);
    if (shifts & 2) addModifier(stroke, VK_CONTROL);
    if (shifts & 4) addModifier(stroke, VK_MENU);
    stroke.key = LOBYTE(scan);
    return KeyName::kKnown;
}

// Reads a key's name (see the header); `letter` is the letter looked up, for the messages.
KeyName parseKey(HWND window, const std::wstring& name, Stroke& stroke, wchar_t& letter) {
    letter = 0;
    if (name == L"tab") stroke.key = VK_TAB;
    else if (name == L"shift+tab") stroke = Stroke{{VK_SHIFT}, VK_TAB};
    else if (name == L"space") stroke.key = VK_SPACE;
    else if (name == L"enter") stroke.key = VK_RETURN;
    else if (name == L"esc") stroke.key = VK_ESCAPE;
    if (stroke.key != 0) return KeyName::kKnown;
    std::wstring rest = name;
    if (rest.compare(0, 4, L"alt+") == 0) {
        stroke.modifiers.push_back(VK_MENU);
        rest = rest.substr(4);
    }
    if (rest.size() > 1 && rest[0] == L'&') {
        const HWND control = GetDlgItem(window, _wtoi(rest.c_str() + 1));
        if (!control) return KeyName::kUnknown;
        rest = std::wstring(1, underlined(windowText(control)));
        if (rest[0] == 0) return KeyName::kUnknown;
    }
    if (rest.size() != 1) return KeyName::kUnknown;
    letter = rest[0];
    return letterKey(letter, stroke);
}

DWORD threadOf(HWND window) { return GetWindowThreadProcessId(window, nullptr); }

bool foregroundIsOf(DWORD thread) {
    const HWND foreground = GetForegroundWindow();
    return foreground && threadOf(foreground) == thread;
}

// The window is there, shown, and its thread has the foreground.
bool inFront(HWND window, DWORD thread) { return IsWindow(window) && IsWindowVisible(window) && foregroundIsOf(thread); }

bool roundTrip(HWND window) {
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, hangGuardMs(), &ignored) != 0;
}

// What became of a key event.
enum class Taken {
    kTaken,      // the window's thread took it from its queue and went round its loop once more
    kElsewhere,  // the window had gone or its thread had lost the foreground: the event went to
                 // another window, as the key up of an Enter that ended its page does
    kNotTaken,   // the window is there in the foreground, but its thread did not take the event
};

// Types one event of the key `vk` and waits until the window's thread has taken it from its queue
// (the thread's key state, shared with ours, changes as the thread reads key messages), then goes
// round the thread's loop once more so that what the event did is done.
Taken typeEvent(HWND window, WORD vk, bool up) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    const DWORD thread = threadOf(window);
    if (SendInput(1, &input, sizeof(input)) != 1) return Taken::kNotTaken;
    const ULONGLONG end = GetTickCount64() + hangGuardMs();
    auto read = [vk, up] { return ((GetKeyState(vk) & 0x8000) != 0) == !up; };
    while (!read()) {
        // The thread may have read the event and ended its page since the state was looked at.
        if (!inFront(window, thread)) return read() ? Taken::kTaken : Taken::kElsewhere;
        if (GetTickCount64() > end || !roundTrip(window)) {
            if (read()) break;
            return inFront(window, thread) ? Taken::kNotTaken : Taken::kElsewhere;
        }
    }
    // A page that the event ended no longer answers.
    roundTrip(window);
    return Taken::kTaken;
}

// Types the stroke's events in order. A key goes down only while the window is up with its
// thread in the foreground, and the window's thread must take each key down; a key up may go
// where the key down sent the foreground (the key up of an Enter that ended its page). Every key
// that went down comes up again, even after a fault, so that no key stays held for the keys after
// it. False, with the first fault, when an event was not taken or a key down could not be typed
// into the window.
bool typeStroke(HWND window, const Stroke& stroke, std::string& fault) {
    const DWORD thread = threadOf(window);
    auto name = [](WORD vk, const char* event) { return "key " + std::to_string(vk) + " " + event; };
    std::vector<WORD> held;
    auto press = [&](WORD vk) {
        if (!inFront(window, thread)) {
            fault = name(vk, "down") + " not typed: the window is not in the foreground (the foreground: " +
                    captionOf(GetForegroundWindow()) + ")";
            return false;
        }
        const Taken taken = typeEvent(window, vk, false);
        held.push_back(vk);
        if (taken == Taken::kNotTaken) fault = name(vk, "down") + " not taken: the window's thread did not read it";
        if (taken == Taken::kElsewhere)
            fault = name(vk, "down") + " went elsewhere: the foreground went to " + captionOf(GetForegroundWindow());
        return fault.empty();
    };
    auto release = [&](WORD vk) {
        if (typeEvent(window, vk, true) == Taken::kNotTaken && fault.empty())
            fault = name(vk, "up") + " not taken: the window's thread did not read it";
    };
    bool typed = true;
    for (const WORD modifier : stroke.modifiers) typed = typed && press(modifier);
    if (typed && press(stroke.key)) {
        release(stroke.key);
        held.pop_back();
    }
    for (auto key = held.rbegin(); key != held.rend(); ++key) release(*key);
    return fault.empty();
}

void printKeyState(HWND window, DWORD thread) {
    std::printf("foreground: %s\n", captionOf(GetForegroundWindow()).c_str());
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    if (GetGUIThreadInfo(thread, &info) && info.hwndFocus)
        std::printf("focus: %s %d\n", utf8(classOf(info.hwndFocus)).c_str(), GetDlgCtrlID(info.hwndFocus));
    else
        std::printf("focus: none\n");
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (isCheckBox(child) && IsWindowVisible(child))
            std::printf("checked %d: %d\n", GetDlgCtrlID(child), static_cast<int>(SendMessageW(child, BM_GETCHECK, 0, 0)));
    std::fflush(stdout);
}

// Lends the keyboard's state of another thread to the calling one for as long as it lives.
class SharedInput {
public:
    explicit SharedInput(DWORD thread) : thread_(thread) {
        attached_ = AttachThreadInput(GetCurrentThreadId(), thread_, TRUE) != 0;
    }
    ~SharedInput() {
        if (attached_) AttachThreadInput(GetCurrentThreadId(), thread_, FALSE);
    }
    bool attached() const { return attached_; }

private:
    DWORD thread_;
    bool attached_ = false;
};

// Whether the foreground window is a page other than the one awaited and other than those that go
// by themselves: shown, enabled (a page that ends disables itself first), with a caption, and
// still the foreground once its thread has gone round its loop (so that it is not on its way out).
bool isWrongPage(HWND front, const std::wstring& caption, const std::vector<std::wstring>& passing) {
    if (!front || front == GetDesktopWindow() || !IsWindowVisible(front) || !IsWindowEnabled(front)) return false;
    const std::wstring text = windowText(front);
    if (text.empty() || text == caption) return false;
    if (std::find(passing.begin(), passing.end(), text) != passing.end()) return false;
    return settle(front, hangGuardMs()) && GetForegroundWindow() == front && IsWindowEnabled(front);
}

// Waits for the page of that caption. A key is typed into the page it was meant for or nowhere:
// when another page has come up instead (a key before went elsewhere), the wait ends at once with
// that page in `wrong`, rather than at the guard.
HWND waitForPage(const std::wstring& caption, const std::vector<std::wstring>& passing, HWND& wrong) {
    wrong = nullptr;
    const ULONGLONG end = GetTickCount64() + hangGuardMs();
    do {
        if (const HWND page = findWindow(caption)) return page;
        const HWND front = GetForegroundWindow();
        if (isWrongPage(front, caption, passing) && !findWindow(caption)) {
            wrong = front;
            return nullptr;
        }
        Sleep(50);
    } while (GetTickCount64() < end);
    return findWindow(caption);
}

}  // namespace

// The controls of `window` that take input, as a reader meets them: rows from top to bottom (a
// control whose top lies above the middle of a row's first control is on that row), each row
// from left to right, by their places on the screen.
std::vector<Placed> inputsInReadingOrder(HWND window) {
    std::vector<Placed> controls;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!takesInput(child)) continue;
        Placed placed{child, {}};
        GetWindowRect(child, &placed.area);
        controls.push_back(placed);
    }
    std::stable_sort(controls.begin(), controls.end(), [](const Placed& a, const Placed& b) {
        return a.area.top != b.area.top ? a.area.top < b.area.top : a.area.left < b.area.left;
    });
    for (size_t row = 0; row < controls.size();) {
        const LONG middle = (controls[row].area.top + controls[row].area.bottom) / 2;
        size_t end = row + 1;
        while (end < controls.size() && controls[end].area.top < middle) ++end;
        std::stable_sort(controls.begin() + row, controls.begin() + end,
                         [](const Placed& a, const Placed& b) { return a.area.left < b.area.left; });
        row = end;
    }
    return controls;
}

int typeKeys(const std::wstring& caption, const std::vector<std::wstring>& passing, int count, wchar_t** keys) {
    HWND wrong = nullptr;
    const HWND window = waitForPage(caption, passing, wrong);
    if (wrong) {
        std::printf("wrong page: %s (waiting for %s)\n", captionOf(wrong).c_str(), utf8(caption).c_str());
        return 4;
    }
    if (!window) {
        std::printf("no window: %s (the foreground: %s)\n", utf8(caption).c_str(),
                    captionOf(GetForegroundWindow()).c_str());
        return 4;
    }
    if (!settle(window, hangGuardMs())) {
        std::printf("went away: %s\n", utf8(caption).c_str());
        return 1;
    }
    // A disabled window (a page under its message box) takes no keys from the user: the keyboard
    // stays with the window that disabled it.
    if (!IsWindowEnabled(window)) {
        std::printf("disabled: %s\n", utf8(caption).c_str());
        return 1;
    }
    const DWORD thread = threadOf(window);
    // Whether the window came up in the foreground by itself, as a user without a mouse needs.
    std::printf("foreground on arrival: %s\n", captionOf(GetForegroundWindow()).c_str());
    // The activation reaches the window's thread as a message: it is handled once the thread
    // has gone round its loop.
    SetForegroundWindow(window);
    if (!settle(window, hangGuardMs()) || GetForegroundWindow() != window) {
        std::printf("not in the foreground: %s (the foreground: %s)\n", utf8(caption).c_str(),
                    captionOf(GetForegroundWindow()).c_str());
        return 1;
    }
    const SharedInput shared(thread);
    if (!shared.attached()) {
        std::printf("cannot share the input of the window's thread (error %lu)\n", GetLastError());
        return 1;
    }
    printKeyState(window, thread);
    for (int at = 0; at < count; ++at) {
        const std::wstring name = keys[at];
        if (!IsWindow(window) || !IsWindowVisible(window)) {
            std::printf("went away before the key: %s\n", utf8(name).c_str());
            return 1;
        }
        if (!foregroundIsOf(thread)) {
            std::printf("lost the foreground before the key: %s\n", utf8(name).c_str());
            return 1;
        }
        Stroke stroke;
        wchar_t letter = 0;
        const KeyName parsed = parseKey(window, name, stroke, letter);
        if (parsed == KeyName::kUnknown) {
            std::printf("unknown key: %s (not a key's name, nor &ID of a control with an underlined letter)\n",
                        utf8(name).c_str());
            return 2;
        }
        if (parsed == KeyName::kUntypable) {
            std::printf("cannot type: %s (no key types %s on this keyboard layout)\n", utf8(name).c_str(),
                        utf8(std::wstring(1, letter)).c_str());
            return 3;
        }
        std::string fault;
        if (!typeStroke(window, stroke, fault)) {
            std::printf("key %s: %s\n", utf8(name).c_str(), fault.c_str());
            printKeyState(window, thread);
            return 1;
        }
        std::printf("key: %s\n", utf8(name).c_str());
        if (!settle(window, hangGuardMs())) {
            std::printf("went away: %s\n", utf8(caption).c_str());
            std::printf("foreground: %s\n", captionOf(GetForegroundWindow()).c_str());
            std::fflush(stdout);
            return at + 1 == count ? 0 : 1;
        }
        printKeyState(window, thread);
    }
    return 0;
}

}  // namespace uidriver
