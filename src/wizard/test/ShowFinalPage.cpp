// Shows one final page the installer itself shows only in some runs, for the screenshots and by
// hand: qrt_show_final_page restart  (the complete page offering the browser restart, as the
// 32-bit installer shows it after a restart request); it prints the page's outcome.
#include <windows.h>

#include <cstdio>
#include <string>

#include "wizard/CSetupComplete.h"

int wmain(int argc, wchar_t** argv) {
    const std::wstring page = argc > 1 ? argv[1] : L"";
    if (page != L"restart") {
        std::fprintf(stderr, "usage: qrt_show_final_page restart\n");
        return 2;
    }
    SetupCompleteData data;
    data.showBack = true;
    data.firefoxRestart = true;
    data.showRestartBrowser = true;
    const int result = CSetupComplete(GetModuleHandleW(nullptr), data).show();
    std::printf("result: %d, restart: %d\n", result, data.restartBrowser ? 1 : 0);
    return 0;
}
