/*
 * Windows entry points of the configuration: a constructor on a module's string table and this
 * machine's files, and a load that splits the UTF-16 command line into UTF-8 arguments for the
 * platform-free load.
 */
#include "InstallConfigData.h"

#include <shellapi.h>

#include "base/Logger.h"
#include "base/SystemErrorText.h"
#include "base/Tstrings.h"
#include "config/ModuleConfigMessages.h"
#include "config/SystemConfigFiles.h"
#include "settings/Exception.h"

namespace {

// Frees what CommandLineToArgvW allocated.
struct LocalArgv {
    wchar_t** argv;
    ~LocalArgv() {
        if (argv) LocalFree(argv);
    }
};

}  // namespace

// The null pointers select the two owned objects just made, and the null tables make this
// configuration build its own.
InstallConfigData::InstallConfigData(HINSTANCE module, Prompts& prompts)
    : InstallConfigData(std::make_unique<ModuleConfigMessages>(module), std::make_unique<SystemConfigFiles>(), nullptr,
                        nullptr, prompts, nullptr, Edition::kStandard) {}

int InstallConfigData::LoadConfigSettings(const wchar_t* commandLine) {
    std::vector<std::string> arguments;
    // For an empty string CommandLineToArgvW would return the running program's path, so null and
    // empty both load with no arguments.
    if (commandLine && *commandLine) {
        int count = 0;
        LocalArgv argv{CommandLineToArgvW(commandLine, &count)};
        if (!argv.argv) {
            QRT_LOG_ERROR(tstrings::format("%s failed with %s", "CommandLineToArgvW",
                                           systemMessageText(GetLastError()).c_str()));
            return settings::kInternalError;
        }
        for (int i = 0; i < count; ++i) arguments.push_back(tstrings::toUtf8(argv.argv[i]));
    }
    return LoadConfigSettings(arguments);
}
