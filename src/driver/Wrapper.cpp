#include "Wrapper.h"

#include <commctrl.h>

#include <memory>
#include <string>

#include "base/Logger.h"
#include "base/Tstrings.h"
#include "driver/BoxPrompts.h"
#include "driver/ExitCode.h"
#include "driver/OfflineRun.h"
#include "driver/SystemRunMachine.h"
#include "system/DllFunction.h"
#include "version/ThisBuild.h"

namespace {

// Keeps the current folder (often a download folder) out of the DLL search path, and, where
// the system offers it, restricts implicit loads to the system folder so that a DLL planted
// beside the installer is never picked up.
void HardenDllSearchPath() {
    SetDllDirectoryW(L"");
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    const DllFunction<SetDefaultDllDirectoriesFn> setDefault(Dll::fromSystemFolder(L"kernel32.dll"),
                                                            "SetDefaultDllDirectories");
    if (setDefault.available() && !static_cast<SetDefaultDllDirectoriesFn>(setDefault)(LOAD_LIBRARY_SEARCH_SYSTEM32))
        QRT_LOG_WARNING("SetDefaultDllDirectories failed with " << GetLastError());
}

void InitCommonControlsOrWarn() {
    INITCOMMONCONTROLSEX controls = {sizeof(controls), 0xFF};
    if (!InitCommonControlsEx(&controls))
        MessageBoxW(nullptr, L"Could not initialize common controls!", L"Failure", MB_OK | MB_ICONERROR);
}

}  // namespace

int RunOfflineInstaller(HINSTANCE instance, const wchar_t* commandLine) {
    // An exception before the run has an exit code of its own ends it as an internal fault.
    int exitCode = exitcode::kTerminated;
    std::unique_ptr<SystemRunMachine> machine;
    BoxPrompts boxes;
    SilentPrompts quiet;
    std::unique_ptr<OfflineRun> run;
    try {
        logit("Wrapper begin...");
        logit("Running offline QRT wrapper with command line=<" + tstrings::toUtf8(commandLine ? commandLine : L"") +
              ">");
        HardenDllSearchPath();
        InitCommonControlsOrWarn();
        machine.reset(new SystemRunMachine(instance, ThisBuild::arch()));
        run.reset(new OfflineRun(*machine, boxes, quiet, ThisBuild::arch()));
        exitCode = run->run();
    } catch (const std::exception& error) {
        logCaughtException(error, SourceLocation{__FILE__, static_cast<unsigned>(__LINE__), "WinMain"});
    } catch (...) {
        logUnknownException(SourceLocation{__FILE__, static_cast<unsigned>(__LINE__), "WinMain"});
    }
    if (run) exitCode = run->exitCode();
    logit("Wrapper exit code: " + std::to_string(exitCode));
    return exitCode;
}
