// Stand-in for a web browser (built as iexplore.exe, firefox.exe and chrome.exe): records the
// address it was asked to open and ends at once. When "<program>.window" beside it holds "close"
// or "stubborn", it instead opens a top-level window and runs until that window is closed:
// "close" ends on WM_CLOSE, "stubborn" ignores WM_CLOSE (so only termination ends it). Each
// WM_CLOSE is appended to "<program>.events" as "WM_CLOSE <mode>".
#include <windows.h>

#include <cstdio>
#include <string>

#include "StandinLog.h"

namespace {

std::wstring sideFile(const wchar_t* extension) {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::wstring();
    std::wstring base(path, length);
    return base.substr(0, base.rfind(L'.')) + extension;
}

std::string readMode() {
    char mode[16] = {};
    if (FILE* file = _wfopen(sideFile(L".window").c_str(), L"rb")) {
        if (std::fscanf(file, "%15s", mode) != 1) mode[0] = '\0';
        std::fclose(file);
    }
    return mode;
}

std::string g_mode;

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        if (FILE* events = _wfopen(sideFile(L".events").c_str(), L"ab")) {
            std::fprintf(events, "WM_CLOSE %s\n", g_mode.c_str());
            std::fclose(events);
        }
        if (g_mode == "stubborn") return 0;
        DestroyWindow(window);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int runWindow() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"QrtBrowserStandin";
    RegisterClassW(&windowClass);
    const HWND window = CreateWindowW(L"QrtBrowserStandin", L"Browser stand-in", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                      200, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (!window) return 1;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}

}  // namespace

int wmain() {
    const int code = RecordInvocation();
    g_mode = readMode();
    if (g_mode == "close" || g_mode == "stubborn") return runWindow();
    return code;
}
