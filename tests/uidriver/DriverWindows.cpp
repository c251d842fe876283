/*
 * Finds top-level windows by caption, reads window texts and waits on window threads; the only
 * state kept is the wait bound. Both searches hand a Search through EnumWindows to matchTopLevel,
 * which leaves its match there. Texts stay UTF-16 until utf8 converts them.
 */
#include "DriverWindows.h"

#include <cwchar>

namespace uidriver {
namespace {

struct Search {
    std::wstring caption;
    HWND found = nullptr;
};

BOOL CALLBACK matchTopLevel(HWND window, LPARAM context) {
    Search* search = reinterpret_cast<Search*>(context);
    if (IsWindowVisible(window) && windowText(window) == search->caption) {
        search->found = window;
        // FALSE ends the enumeration, so the first match wins.
        return FALSE;
    }
    return TRUE;
}

}  // namespace

DWORD hangGuardMs() {
    static const DWORD guard = [] {
        wchar_t text[32] = {};
        const DWORD length = GetEnvironmentVariableW(L"QRT_UI_GUARD_MS", text, 32);
        // A length of 32 or more means the value did not fit. "500" gives 500; unset, "abc" or
        // "-5" gives 60000.
        const long value = length > 0 && length < 32 ? std::wcstol(text, nullptr, 10) : 0;
        return value > 0 ? static_cast<DWORD>(value) : static_cast<DWORD>(60000);
    }();
    return guard;
}

std::string utf8(const std::wstring& text) {
    // The explicit length keeps the terminator out of the count; empty text gives 0 and so an
    // empty string.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(size > 0 ? size : 0, '\0');
    if (size > 0) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &result[0], size, nullptr, nullptr);
    return result;
}

std::wstring windowText(HWND window) {
    wchar_t text[4096];
    // Sent as a message because GetWindowTextW cannot read a control's text in another process;
    // longer texts are cut to 4095 characters.
    const LRESULT length = SendMessageW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text));
    return std::wstring(text, length > 0 ? static_cast<size_t>(length) : 0);
}

std::wstring classOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

std::string captionOf(HWND window) { return window ? utf8(windowText(window)) : "none"; }

std::wstring withoutAccelerators(std::wstring text) {
    for (size_t at = text.find(L'&'); at != std::wstring::npos; at = text.find(L'&', at)) text.erase(at, 1);
    return text;
}

HWND findWindow(const std::wstring& caption) {
    Search search{caption};
    EnumWindows(matchTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND waitForWindow(const std::wstring& caption, DWORD timeout, DWORD period) {
    const ULONGLONG end = GetTickCount64() + timeout;
    // Looks once even when the timeout is 0.
    do {
        Search search{caption};
        EnumWindows(matchTopLevel, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        Sleep(period);
    } while (GetTickCount64() < end);
    return nullptr;
}

bool settle(HWND window, DWORD timeout) {
    for (int round = 0; round < 4; ++round) {
        DWORD_PTR ignored = 0;
        // The timeout bounds each round, so four slow rounds can take almost four times as long.
        if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, timeout, &ignored)) return false;
    }
    return IsWindow(window) && IsWindowVisible(window);
}

}  // namespace uidriver
