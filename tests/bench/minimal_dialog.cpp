// minimal_dialog: the smallest dialog program of ours, the baseline of the start-up benchmark.
// Shows a dialog with the caption "Minimal Dialog" and one button from a template in memory,
// and ends when it is closed.
#include <windows.h>

namespace {

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    if (message == WM_CLOSE) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

// A DLGTEMPLATE with its caption and one OK button, laid out as the dialog manager reads it.
struct alignas(4) Template {
    DLGTEMPLATE dialog;
    WORD menu, windowClass;
    wchar_t caption[15];
    alignas(4) DLGITEMTEMPLATE button;
    WORD buttonClass[2];
    wchar_t buttonText[3];
    WORD creationData;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    Template t = {};
    t.dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    t.dialog.cdit = 1;
    t.dialog.cx = 200;
    t.dialog.cy = 80;
    const wchar_t caption[] = L"Minimal Dialog";
    for (int i = 0; i < 15; ++i) t.caption[i] = caption[i];
    t.button.style = WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON;
    t.button.x = 75;
    t.button.y = 55;
    t.button.cx = 50;
    t.button.cy = 14;
    t.button.id = IDOK;
    t.buttonClass[0] = 0xFFFF;
    t.buttonClass[1] = 0x0080;
    t.buttonText[0] = L'O';
    t.buttonText[1] = L'K';
    return static_cast<int>(DialogBoxIndirectW(instance, &t.dialog, nullptr, dialogProc));
}
