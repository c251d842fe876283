#include "Wrapper.h"

#include <commctrl.h>

#include <string>

#include "base/Logger.h"
#include "base/Tstrings.h"
#include "config/InstallConfigData.h"
#include "config/ReportConfigError.h"
#include "driver/ConfigurationSteps.h"
#include "msi/InstallAction.h"
#include "system/DllFunction.h"

namespace {

// Keeps the current folder (often a download folder) out of the DLL search path, and, where
// the system offers it, restricts implicit loads to the system folder so that a DLL planted
// beside the installer is never picked up.
void HardenDllSearchPath() {
    SetDllDirectoryW(L"");
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    const DllFunction<SetDefaultDllDirectoriesFn> setDefault(Dll(L"kernel32"), "SetDefaultDllDirectories");
    if (setDefault.available() && !static_cast<SetDefaultDllDirectoriesFn>(setDefault)(LOAD_LIBRARY_SEARCH_SYSTEM32))
        QRT_LOG_WARNING("SetDefaultDllDirectories failed with " << GetLastError());
}

void InitCommonControlsOrWarn() {
    INITCOMMONCONTROLSEX controls = {sizeof(controls), 0xFF};
    if (!InitCommonControlsEx(&controls))
        MessageBoxW(nullptr, L"Could not initialize common controls!", L"Failure", MB_OK | MB_ICONERROR);
}

const int kConfigurationFailed = -80;

// Loads the configuration and applies it to the run. False ends the run with `exitCode`.
bool ConfigureRun(HINSTANCE instance, InstallConfigData& config, msi::InstallAction& action, int& exitCode) {
    if (config.LoadConfigSettings(GetCommandLineW()) != 0) {
        logit("Error occurred while loading configuration settings. Exiting installer.");
        exitCode = kConfigurationFailed;
        return false;
    }
    const bool silent = config.IsSilentInstall();
    SelectLanguageTransform(ChooseUserInterfaceLanguage(config), action);
    ApplyCountryOverride(config);
    const std::string installDirectory = InstallDirectorySetting(config);
    (void)installDirectory;  // used by the install phase

    if (config.HasSetting(IntKey::TestConfigFileErrors)) {
        const int code = config.GetIntSetting(IntKey::TestConfigFileErrors);
        logit("TEST_CONFIG_FILE_ERRORS enabled.");
        logit("Show error " + std::to_string(code));
        ReportConfigError(instance, code, "<path_to_config_file>", silent);
        exitCode = 0;
        return false;
    }
    action.extraCommandLine = ExtraCommandLine(config);
    return true;
}

}  // namespace

int RunOfflineInstaller(HINSTANCE instance, const wchar_t* commandLine) {
    int exitCode = 1;
    try {
        logit("Wrapper begin...");
        logit("Running offline QRT wrapper with command line=<" + tstrings::toUtf8(commandLine ? commandLine : L"") +
              ">");
        HardenDllSearchPath();
        InitCommonControlsOrWarn();
        msi::InstallAction action;

        logit("Wrapper Load ConfigSettings...");
        InstallConfigData config(instance);
        if (ConfigureRun(instance, config, action, exitCode)) {
            // The guard, package and install phases of the run join here.
        }
    } catch (const std::exception& error) {
        logCaughtException(error, SourceLocation{__FILE__, static_cast<unsigned>(__LINE__), "WinMain"});
    } catch (...) {
        logUnknownException(SourceLocation{__FILE__, static_cast<unsigned>(__LINE__), "WinMain"});
    }
    logit("Wrapper exit code: " + std::to_string(exitCode));
    return exitCode;
}
