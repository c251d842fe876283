// Drives the installer's windows in tests.
//   uidriver wait  CAPTION [TIMEOUT_MS]          waits for a top-level window, prints its texts
//   uidriver press CAPTION BUTTON [TIMEOUT_MS]   waits for it, prints its texts, clicks a button
//                                                (BUTTON: its text, or "#" and its control id)
//   uidriver follow CAPTION BUTTON NEXT [TIMEOUT_MS]  presses as above, then waits for the window NEXT,
//                                                polling often, and prints its texts too: for a
//                                                window that may be up only briefly after the click
//   uidriver close CAPTION [TIMEOUT_MS]          waits for it and sends WM_CLOSE
//   uidriver escape CAPTION [TIMEOUT_MS]         waits for it and presses Escape in it
//   uidriver check CAPTION ID [TIMEOUT_MS]       prints "checked: N" of a check box (BM_GETCHECK)
//   uidriver pos CAPTION ID [TIMEOUT_MS]         prints "position: N" of a progress bar (PBM_GETPOS)
//   uidriver visible CAPTION ID [TIMEOUT_MS]     prints "visible: N", whether the control is shown (0 or 1)
//   uidriver settext CAPTION ID TEXT [TIMEOUT_MS]  gives the control the text (WM_SETTEXT; "" for none) and
//                                                returns once the control has painted itself with it
//   uidriver controls CAPTION [TIMEOUT_MS]       prints "CLASS ID: LEFT TOP WIDTH HEIGHT" of every visible child,
//                                                in pixels of the screen
//   uidriver gone CAPTION [TIMEOUT_MS]           waits until no visible window has the caption
//   uidriver inputs CAPTION [TIMEOUT_MS]         prints its texts, then "input: CLASS ID" of every child that
//                                                takes input (visible, enabled, and a tab stop, a button or
//                                                a link) in reading order: rows from top to bottom, each
//                                                row from left to right, by their places on the screen
//   uidriver keys [--passing PAGE]... CAPTION [KEY...]  brings the window to the foreground (checked), then
//                                                types each KEY as the keyboard would (SendInput) and prints
//                                                the state after it (below); without keys, the state only.
//                                                While it waits for the window, another window that has
//                                                the foreground, is enabled and answers is a wrong page:
//                                                it ends at once with 4 and "wrong page: FOUND (waiting
//                                                for CAPTION)", unless it is a PAGE named by --passing (a
//                                                page that goes by itself, as the progress page does)
//   uidriver browse CAPTION PATH [TIMEOUT_MS]    in the shell's folder browser of that caption, opens the
//                                                tree along PATH (a drive item is the one naming "C:"),
//                                                selects its last folder and presses OK
//   uidriver rect CAPTION [TIMEOUT_MS]           waits for it and prints "rect: X Y WIDTH HEIGHT" on the screen
//   uidriver startup CAPTION [TIMEOUT_MS]        prints "watching: CAPTION" once it polls, then waits for it,
//                                                polling often, and prints "startup ms: N", the time from
//                                                its process's start until it was seen (a benchmark starts
//                                                the program after the first line: the driver's own start
//                                                is then not in the figure)
//   uidriver watch CAPTION ID UNTIL PERIOD_MS [TIMEOUT_MS [PICTURES]]  waits for it, prints its
//                                                "rect: ..." and "bar: X Y WIDTH HEIGHT" (the progress
//                                                bar ID's place in the window), then every PERIOD_MS asks the
//                                                window for an answer (WM_NULL, at most 5 s, as Windows
//                                                does before it calls a window not responding) and reads
//                                                the progress bar: prints "sample MS POS MAX ANSWER_MS"
//                                                (ANSWER_MS -1: no answer within 5 s) and "passed N" once
//                                                the bar first reaches N % (25, 50, 75), until a window
//                                                UNTIL shows ("until seen") or the window goes ("gone").
//                                                With PICTURES, a path without its extension, it then has
//                                                the bar painted and writes the window as the screen shows
//                                                it to PICTURES-N.bmp: "picture N: PATH", "gone before the
//                                                picture N" when the window was no longer up, or "no
//                                                picture N: ..." when the screen could not be read
// Keys: tab, shift+tab, space, enter, esc, a letter or digit (n, y, ...), &ID (the underlined
// letter of control ID's text: the letter after its '&'), and alt+ with a letter or &ID. The driver
// first prints "foreground on arrival: CAPTION", the window that had the foreground when it found
// the window (before it asked for it), then the window's state as found and after each key:
// "key: NAME" (after a key), "foreground: CAPTION" (or "none"), "focus: CLASS ID" (hwndFocus of
// GetGUIThreadInfo for the window's thread) and "checked ID: N" for each visible check box of the
// window; "went away: CAPTION" once the window has gone. A key is typed only while a window of the
// target's thread has the foreground; after every event of a key the driver waits until that
// thread has taken it from its queue (the thread's key state, which the driver shares through
// AttachThreadInput, changes as the thread reads key messages) and has gone round its message loop
// once more. A key goes down only while the window's thread has the foreground, and that thread
// must take it: "key NAME: ..." says which event of it was not typed, went elsewhere or was not
// taken. Exit code 1 when the window is disabled, does not take the foreground, loses it before a
// key, goes away before its last key or a key event fails so; 2 for an unknown key; 3 when a key cannot be typed on
// this keyboard layout (VkKeyScanW knows no key for its letter); 4 when the window never came or
// a wrong page came instead.
// TIMEOUT_MS only guards against a hang; 0 looks once. Unless given it is the hang guard of every
// wait: QRT_UI_GUARD_MS, or 60 s, many times what a page takes to come up or answer on a busy
// 2-core machine (the emulated 32-bit tier sets its own). Before it reads or presses anything, the
// driver waits until the window's thread has gone round its message loop, so that what the window
// did on showing itself is done.
// Output lines: "caption: ...", then "CLASS ID: text" for every child window. Exit code 0 on
// success, 1 when the window or button never appeared (or went away).
#include <windows.h>
#include <commctrl.h>

#include "DriverWindows.h"
#include "Keys.h"
#include "ScreenPicture.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

using namespace uidriver;
ULONGLONG asNumber(const FILETIME& time) { return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime; }

// Milliseconds from the start of the window's process until now; -1 when it cannot be read.
long long sinceProcessStart(HWND window) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process) return -1;
    FILETIME created, exited, kernel, user;
    const BOOL read = GetProcessTimes(process, &created, &exited, &kernel, &user);
    CloseHandle(process);
    if (!read) return -1;
    return static_cast<long long>(asNumber(now) - asNumber(created)) / 10000;
}

BOOL CALLBACK printPlace(HWND child, LPARAM) {
    if (!IsWindowVisible(child)) return TRUE;
    RECT area = {};
    GetWindowRect(child, &area);
    std::printf("%s %d: %ld %ld %ld %ld\n", utf8(classOf(child)).c_str(), GetDlgCtrlID(child), area.left, area.top,
                area.right - area.left, area.bottom - area.top);
    return TRUE;
}

BOOL CALLBACK printChild(HWND child, LPARAM) {
    std::printf("%s %d: %s\n", utf8(classOf(child)).c_str(), GetDlgCtrlID(child), utf8(windowText(child)).c_str());
    return TRUE;
}

struct ButtonSearch {
    std::wstring text;
    HWND found = nullptr;
};

BOOL CALLBACK matchButton(HWND child, LPARAM context) {
    ButtonSearch* search = reinterpret_cast<ButtonSearch*>(context);
    const bool byId = !search->text.empty() && search->text[0] == L'#';
    const bool named = byId ? GetDlgCtrlID(child) == _wtoi(search->text.c_str() + 1)
                            : withoutAccelerators(windowText(child)) == search->text;
    if (_wcsicmp(classOf(child).c_str(), L"Button") == 0 && named) {
        search->found = child;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK findTree(HWND child, LPARAM context) {
    if (_wcsicmp(classOf(child).c_str(), WC_TREEVIEWW) != 0) return TRUE;
    *reinterpret_cast<HWND*>(context) = child;
    return FALSE;
}

// Reads item texts of a tree view in another process through memory lent in that process.
class RemoteTree {
public:
    explicit RemoteTree(HWND tree) : tree_(tree) {
        DWORD processId = 0;
        GetWindowThreadProcessId(tree, &processId);
        process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
        if (process_) memory_ = VirtualAllocEx(process_, nullptr, 4096, MEM_COMMIT, PAGE_READWRITE);
    }
    ~RemoteTree() {
        if (memory_) VirtualFreeEx(process_, memory_, 0, MEM_RELEASE);
        if (process_) CloseHandle(process_);
    }
    bool ready() const { return memory_ != nullptr; }

    std::wstring text(HTREEITEM item) const {
        TVITEMW request = {};
        request.mask = TVIF_TEXT;
        request.hItem = item;
        request.pszText = reinterpret_cast<wchar_t*>(static_cast<char*>(memory_) + sizeof(TVITEMW));
        request.cchTextMax = 260;
        wchar_t text[261] = {};
        if (!WriteProcessMemory(process_, memory_, &request, sizeof(request), nullptr)) return L"";
        if (!SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(memory_))) return L"";
        ReadProcessMemory(process_, request.pszText, text, 260 * sizeof(wchar_t), nullptr);
        return text;
    }
    HTREEITEM next(HTREEITEM item, UINT relation) const {
        return reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
    }

private:
    HWND tree_;
    HANDLE process_ = nullptr;
    void* memory_ = nullptr;
};

bool matches(const std::wstring& itemText, const std::wstring& part) {
    if (_wcsicmp(itemText.c_str(), part.c_str()) == 0) return true;
    // Drives show as "Name (C:)" or as "C:\".
    if (part.size() != 2 || part[1] != L':') return false;
    return itemText.find(L"(" + part + L")") != std::wstring::npos || _wcsnicmp(itemText.c_str(), part.c_str(), 2) == 0;
}

// The child of `parent` named `part`, expanding `parent` first; waits for the shell to fill it,
// up to `timeout` as a guard.
HTREEITEM childNamed(HWND tree, const RemoteTree& remote, HTREEITEM parent, const std::wstring& part, DWORD timeout) {
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(parent));
    const ULONGLONG end = GetTickCount64() + timeout;
    do {
        for (HTREEITEM child = remote.next(parent, TVGN_CHILD); child; child = remote.next(child, TVGN_NEXT))
            if (matches(remote.text(child), part)) return child;
        Sleep(50);
    } while (GetTickCount64() < end);
    return nullptr;
}

int browse(HWND window, const std::wstring& path, DWORD timeout) {
    HWND tree = nullptr;
    EnumChildWindows(window, findTree, reinterpret_cast<LPARAM>(&tree));
    if (!tree) {
        std::printf("no folder tree\n");
        return 1;
    }
    const RemoteTree remote(tree);
    if (!remote.ready()) {
        std::printf("cannot read the folder tree\n");
        return 1;
    }
    HTREEITEM item = remote.next(nullptr, TVGN_ROOT);
    size_t start = 0;
    while (item && start < path.size()) {
        const size_t end = path.find(L'\\', start);
        const std::wstring part = path.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        start = end == std::wstring::npos ? path.size() : end + 1;
        if (part.empty()) continue;
        item = childNamed(tree, remote, item, part, timeout);
        if (!item) std::printf("no folder: %s\n", utf8(part).c_str());
    }
    if (!item) return 1;
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    std::printf("selected: %s\n", utf8(remote.text(item)).c_str());
    std::fflush(stdout);
    // The selection's notices reach the dialog while the selection is sent; what they post follows.
    if (!settle(window, timeout)) return 1;
    PostMessageW(GetDlgItem(window, IDOK), BM_CLICK, 0, 0);
    return 0;
}

// Waits until the window has handled what it did on showing itself, then prints its caption and
// the texts of its children. False (and a line saying so) when it went away first.
bool printSettled(HWND window, const std::wstring& caption, DWORD timeout) {
    if (!settle(window, timeout == 0 ? hangGuardMs() : timeout)) {
        std::printf("went away: %s\n", utf8(caption).c_str());
        return false;
    }
    std::printf("caption: %s\n", utf8(windowText(window)).c_str());
    EnumChildWindows(window, printChild, 0);
    std::fflush(stdout);
    return true;
}

// The samples of `watch`: the window must answer within what Windows waits before it calls a
// window not responding.
const DWORD kNotRespondingMs = 5000;
// The bound of a watch without TIMEOUT_MS.
const DWORD kWatchGuardMs = 300000;

// The window as the screen shows it, once its progress bar has painted the position just read.
// The window must still be up after the picture: then the picture was taken while it was.
void pictureAtMark(HWND window, HWND bar, const std::wstring& pictures, int mark) {
    const std::wstring path = pictures + L"-" + std::to_wstring(mark) + L".bmp";
    RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT area = {};
    const bool up = settle(window, hangGuardMs()) && GetWindowRect(window, &area);
    const bool taken = up && saveScreenPicture(area, path);
    if (!up || !IsWindow(window) || !IsWindowVisible(window))
        std::printf("gone before the picture %d\n", mark);
    else if (!taken)
        std::printf("no picture %d: the screen could not be read (error %lu)\n", mark, GetLastError());
    else
        std::printf("picture %d: %s\n", mark, utf8(path).c_str());
}

int watch(const std::wstring& caption, int barId, const std::wstring& until, DWORD period, DWORD timeout,
          const std::wstring& pictures) {
    const HWND window = waitForWindow(caption, timeout);
    if (!window) {
        std::printf("no window: %s\n", utf8(caption).c_str());
        return 1;
    }
    const HWND bar = GetDlgItem(window, barId);
    if (!bar) {
        std::printf("no control: %d\n", barId);
        return 1;
    }
    RECT area = {};
    GetWindowRect(window, &area);
    std::printf("rect: %ld %ld %ld %ld\n", area.left, area.top, area.right - area.left, area.bottom - area.top);
    RECT barArea = {};
    GetWindowRect(bar, &barArea);
    std::printf("bar: %ld %ld %ld %ld\n", barArea.left - area.left, barArea.top - area.top,
                barArea.right - barArea.left, barArea.bottom - barArea.top);
    const ULONGLONG start = GetTickCount64();
    int nextMark = 25;
    for (;;) {
        if (waitForWindow(until, 0)) {
            std::printf("until seen\n");
            std::fflush(stdout);
            return 0;
        }
        if (!IsWindow(window)) {
            std::printf("gone\n");
            std::fflush(stdout);
            return 0;
        }
        const ULONGLONG asked = GetTickCount64();
        DWORD_PTR ignored = 0;
        const bool answered =
            SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kNotRespondingMs, &ignored) != 0;
        const long long answerMs = answered ? static_cast<long long>(GetTickCount64() - asked) : -1;
        const int position = static_cast<int>(SendMessageW(bar, PBM_GETPOS, 0, 0));
        const int maximum = static_cast<int>(SendMessageW(bar, PBM_GETRANGE, FALSE, 0));
        std::printf("sample %llu %d %d %lld\n", static_cast<unsigned long long>(asked - start), position, maximum,
                    answerMs);
        while (nextMark <= 75 && maximum > 0 && position * 100 >= nextMark * maximum) {
            std::printf("passed %d\n", nextMark);
            if (!pictures.empty()) pictureAtMark(window, bar, pictures, nextMark);
            nextMark += 25;
        }
        std::fflush(stdout);
        if (GetTickCount64() - start > timeout) {
            std::printf("timed out\n");
            return 1;
        }
        const ULONGLONG spent = GetTickCount64() - asked;
        if (spent < period) Sleep(static_cast<DWORD>(period - spent));
    }
}

// Gives the control a text and has it painted with it now, over what lies behind it: the parent
// repaints the control's place, its children included (a control that paints without a
// background, or does not repaint itself for a new text, would keep the old one on the screen).
// The paint is sent to the window's thread; the rounds of its message loop after it let the thread
// put what it painted on the screen.
int paintWithText(HWND window, HWND control, const std::wstring& text, DWORD timeout) {
    DWORD_PTR ignored = 0;
    if (!SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_NORMAL, timeout,
                             &ignored)) {
        std::printf("the control did not take the text\n");
        return 1;
    }
    const HWND parent = GetParent(control);
    RECT place = {};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
    RedrawWindow(parent, &place, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    if (!settle(window, timeout)) {
        std::printf("went away: %s\n", captionOf(window).c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: uidriver wait|press|follow|close|escape|check|pos|gone|inputs CAPTION [BUTTON|ID] [NEXT] [TIMEOUT_MS]\n"
                             "       uidriver settext CAPTION ID TEXT [TIMEOUT_MS]\n"
                             "       uidriver keys [--passing PAGE]... CAPTION [KEY...]\n");
        return 2;
    }
    const std::wstring command = argv[1];
    const bool follow = command == L"follow";
    const bool press = command == L"press" || follow;
    const bool setText = command == L"settext";
    const bool byId = command == L"check" || command == L"pos" || command == L"browse" || command == L"visible" || setText;
    const int timeoutArg = follow || setText ? 5 : press || byId ? 4 : 3;
    if ((follow || setText) && argc < 5) return 2;
    const DWORD timeout = argc > timeoutArg ? static_cast<DWORD>(_wtoi(argv[timeoutArg])) : hangGuardMs();
    if (command == L"gone") {
        const ULONGLONG end = GetTickCount64() + timeout;
        while (waitForWindow(argv[2], 0)) {
            if (GetTickCount64() > end) {
                std::printf("still there: %s\n", utf8(argv[2]).c_str());
                return 1;
            }
            Sleep(50);
        }
        return 0;
    }
    if (command == L"watch") {
        if (argc < 6) return 2;
        // A watch lasts a whole install, not one wait: its bound is that of a long install.
        const DWORD watchTimeout = argc > 6 ? static_cast<DWORD>(_wtoi(argv[6])) : kWatchGuardMs;
        return watch(argv[2], _wtoi(argv[3]), argv[4], static_cast<DWORD>(_wtoi(argv[5])), watchTimeout,
                     argc > 7 ? argv[7] : L"");
    }
    if (command == L"keys") {
        std::vector<std::wstring> passing;
        int at = 2;
        for (; at + 1 < argc && std::wstring(argv[at]) == L"--passing"; at += 2) passing.push_back(argv[at + 1]);
        if (at >= argc) return 2;
        return typeKeys(argv[at], passing, argc - at - 1, argv + at + 1);
    }
    if (command == L"startup") {
        std::printf("watching: %s\n", utf8(argv[2]).c_str());
        std::fflush(stdout);
        const HWND window = waitForWindow(argv[2], timeout, 2);
        if (!window) {
            std::printf("no window: %s\n", utf8(argv[2]).c_str());
            return 1;
        }
        std::printf("startup ms: %lld\n", sinceProcessStart(window));
        return 0;
    }
    if (byId && argc < 4) return 2;
    const HWND window = waitForWindow(argv[2], timeout);
    if (!window) {
        std::printf("no window: %s\n", utf8(argv[2]).c_str());
        return 1;
    }
    if (!printSettled(window, argv[2], timeout)) return 1;
    if (command == L"browse") return browse(window, argv[3], timeout == 0 ? hangGuardMs() : timeout);
    if (command == L"rect") {
        RECT area = {};
        GetWindowRect(window, &area);
        std::printf("rect: %ld %ld %ld %ld\n", area.left, area.top, area.right - area.left, area.bottom - area.top);
    } else if (command == L"controls") {
        EnumChildWindows(window, printPlace, 0);
    } else if (command == L"inputs") {
        for (const Placed& placed : inputsInReadingOrder(window))
            std::printf("input: %s %d\n", utf8(classOf(placed.control)).c_str(), GetDlgCtrlID(placed.control));
    } else if (command == L"close") {
        PostMessageW(window, WM_CLOSE, 0, 0);
    } else if (command == L"escape") {
        // The dialog's message loop turns the key into its cancel command.
        PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
        PostMessageW(window, WM_KEYUP, VK_ESCAPE, 0xC0010001);
    } else if (byId) {
        const HWND control = GetDlgItem(window, _wtoi(argv[3]));
        if (!control) {
            std::printf("no control: %s\n", utf8(argv[3]).c_str());
            return 1;
        }
        if (setText) return paintWithText(window, control, argv[4], timeout == 0 ? hangGuardMs() : timeout);
        if (command == L"check")
            std::printf("checked: %d\n", static_cast<int>(SendMessageW(control, BM_GETCHECK, 0, 0)));
        else if (command == L"visible")
            std::printf("visible: %d\n", IsWindowVisible(control) ? 1 : 0);
        else
            std::printf("position: %d\n", static_cast<int>(SendMessageW(control, PBM_GETPOS, 0, 0)));
    } else if (press) {
        if (argc < 4) return 2;
        ButtonSearch search{withoutAccelerators(argv[3])};
        EnumChildWindows(window, matchButton, reinterpret_cast<LPARAM>(&search));
        if (!search.found) {
            std::printf("no button: %s\n", utf8(argv[3]).c_str());
            return 1;
        }
        PostMessageW(search.found, BM_CLICK, 0, 0);
        if (follow) {
            // Polled often from the click on: the next window may stay up only for a moment.
            const HWND next = waitForWindow(argv[4], timeout, 2);
            if (!next) {
                std::printf("no window: %s\n", utf8(argv[4]).c_str());
                return 1;
            }
            if (!printSettled(next, argv[4], timeout)) return 1;
        }
    }
    return 0;
}
