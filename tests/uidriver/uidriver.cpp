// Drives the installer's windows in tests.
//   uidriver wait  CAPTION [TIMEOUT_MS]          waits for a top-level window, prints its texts
//   uidriver press CAPTION BUTTON [TIMEOUT_MS]   waits for it, prints its texts, clicks a button
//   uidriver close CAPTION [TIMEOUT_MS]          waits for it and sends WM_CLOSE
// Output lines: "caption: ...", then "CLASS ID: text" for every child window. Exit code 0 on
// success, 1 when the window or button never appeared.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

std::string utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(size > 0 ? size : 0, '\0');
    if (size > 0) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &result[0], size, nullptr, nullptr);
    return result;
}

std::wstring windowText(HWND window) {
    wchar_t text[4096];
    const LRESULT length = SendMessageW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text));
    return std::wstring(text, length > 0 ? static_cast<size_t>(length) : 0);
}

std::wstring withoutAccelerators(std::wstring text) {
    for (size_t at = text.find(L'&'); at != std::wstring::npos; at = text.find(L'&', at)) text.erase(at, 1);
    return text;
}

struct Search {
    std::wstring caption;
    HWND found = nullptr;
};

BOOL CALLBACK matchTopLevel(HWND window, LPARAM context) {
    Search* search = reinterpret_cast<Search*>(context);
    if (IsWindowVisible(window) && windowText(window) == search->caption) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND waitForWindow(const std::wstring& caption, DWORD timeout) {
    const ULONGLONG end = GetTickCount64() + timeout;
    do {
        Search search{caption};
        EnumWindows(matchTopLevel, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        Sleep(50);
    } while (GetTickCount64() < end);
    return nullptr;
}

BOOL CALLBACK printChild(HWND child, LPARAM) {
    wchar_t className[256];
    GetClassNameW(child, className, 256);
    std::printf("%s %d: %s\n", utf8(className).c_str(), GetDlgCtrlID(child), utf8(windowText(child)).c_str());
    return TRUE;
}

struct ButtonSearch {
    std::wstring text;
    HWND found = nullptr;
};

BOOL CALLBACK matchButton(HWND child, LPARAM context) {
    ButtonSearch* search = reinterpret_cast<ButtonSearch*>(context);
    wchar_t className[64];
    GetClassNameW(child, className, 64);
    if (_wcsicmp(className, L"Button") == 0 && withoutAccelerators(windowText(child)) == search->text) {
        search->found = child;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: uidriver wait|press|close CAPTION [BUTTON] [TIMEOUT_MS]\n");
        return 2;
    }
    const std::wstring command = argv[1];
    const bool press = command == L"press";
    const int timeoutArg = press ? 4 : 3;
    const DWORD timeout = argc > timeoutArg ? static_cast<DWORD>(_wtoi(argv[timeoutArg])) : 20000;
    const HWND window = waitForWindow(argv[2], timeout);
    if (!window) {
        std::printf("no window: %s\n", utf8(argv[2]).c_str());
        return 1;
    }
    Sleep(200);  // let the window finish its initialisation before reading it
    std::printf("caption: %s\n", utf8(windowText(window)).c_str());
    EnumChildWindows(window, printChild, 0);
    std::fflush(stdout);
    if (command == L"close") {
        PostMessageW(window, WM_CLOSE, 0, 0);
    } else if (press) {
        if (argc < 4) return 2;
        ButtonSearch search{withoutAccelerators(argv[3])};
        EnumChildWindows(window, matchButton, reinterpret_cast<LPARAM>(&search));
        if (!search.found) {
            std::printf("no button: %s\n", utf8(argv[3]).c_str());
            return 1;
        }
        PostMessageW(search.found, BM_CLICK, 0, 0);
    }
    return 0;
}
