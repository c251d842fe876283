/*
 * Windows entry point that returns RunOfflineInstaller()'s result as the process exit code.
 */
#include <windows.h>

#include "driver/Wrapper.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, wchar_t* commandLine, int) {
    return RunOfflineInstaller(instance, commandLine);
}
