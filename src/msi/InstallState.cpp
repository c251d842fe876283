/*
 * Runs one package install and turns its outcome into a result code. ExecCommand() first removes a
 * policy value, then sets up the engine through an InstallState, builds the command line and calls
 * execute(). During that call the engine sends its messages through CallbackTrigger to the
 * action's callback. Failures travel as exceptions, and leaving the try block destroys the state
 * before a handler runs. The engine settings belong to the whole process, so two installs must not
 * overlap.
 */
#include "msi/InstallState.h"

#include <windows.h>
#include <msi.h>

#include "base/Logger.h"
#include "base/Tstrings.h"
#include "base/VekError.h"
#include "msi/InstallCommandLine.h"
#include "msi/MsiError.h"
#include "registry/RegKey.h"
#include "registry/RegistryNames.h"

namespace msi {
namespace {

const DWORD kVerboseLog = 0x1000;

struct CallbackTrigger {
    // Called by the engine, so no exception may leave it; each is logged and dropped. Returning 0
    // tells the engine that the message was not handled here, so its own handling goes on.
    static INT CALLBACK adapter(LPVOID context, UINT type, LPCWSTR text) {
        if (!context || !text) return 0;
        try {
            // Splits the word into type and low bits: 0x08000001 arrives as type 0x08000000 and
            // subtype 1.
            static_cast<Callback*>(context)->handle(type & 0xFF000000u, type & 0x00FFFFFFu, tstrings::toUtf8(text));
        } catch (const std::exception& error) {
            logCaughtException(error, SourceLocation{__FILE__, static_cast<unsigned>(__LINE__),
                                                     "msi::`anonymous-namespace'::CallbackTrigger::adapter"});
        } catch (...) {
            logUnknownException(SourceLocation{__FILE__, static_cast<unsigned>(__LINE__),
                                               "msi::`anonymous-namespace'::CallbackTrigger::adapter"});
        }
        return 0;
    }
};

}  // namespace

InstallState::InstallState(const InstallAction& action)
    : logPath_(tstrings::toUtf16Whole(action.logPath)),
      previousUiLevel_(MsiSetInternalUI(static_cast<INSTALLUILEVEL>(action.uiLevel), nullptr)) {
    if (!logPath_.empty()) MsiEnableLogW(kVerboseLog, logPath_.c_str(), 0);
    else MsiEnableLogW(0, nullptr, 0);
    if (action.callback) {
        // The mask asks for every message type. The engine keeps the bare callback pointer, so the
        // callback must outlive this state.
        MsiSetExternalUIW(&CallbackTrigger::adapter, 0xFFFFFFFF, action.callback);
        handlerInstalled_ = true;
    }
}

InstallState::~InstallState() {
    if (handlerInstalled_) MsiSetExternalUIW(nullptr, 0, nullptr);
    MsiEnableLogW(0, nullptr, 0);
    MsiSetInternalUI(static_cast<INSTALLUILEVEL>(previousUiLevel_), nullptr);
}

void execute(const InstallAction& action, const std::string& commandLine) {
    // The wide entry point takes every character as given; the narrow one would pass the
    // text through the ANSI code page and lose what it cannot represent.
    const UINT result = MsiInstallProductW(tstrings::toUtf16Whole(action.packagePath).c_str(),
                                           tstrings::toUtf16Whole(commandLine).c_str());
    // Any other code throws, even 3010, which reports success with a restart pending;
    // ExecCommand() then returns it as the result.
    if (result == ERROR_SUCCESS) return;
    throwVekError(Error(result, "MsiInstallProduct(" + action.packagePath + ", " + commandLine + ") failed"),
                  SourceLocation{__FILE__, static_cast<unsigned>(__LINE__), "msi::action<class msi::install>::execute"});
}

}  // namespace msi

namespace {

// A missing value or key is no error.
void RemovePostStatusUrl() {
    RegKey key;
    if (RegKey::tryOpen(RegKey::hklm(), regnames::kPolicyKey, KEY_SET_VALUE, key) == ERROR_SUCCESS)
        key.tryDeleteValue(regnames::kPostStatusUrl);
}

}  // namespace

int ExecCommand(const msi::InstallAction& action) {
    const SourceLocation where{__FILE__, static_cast<unsigned>(__LINE__), "ExecCommand"};
    // Stays in force when something other than an engine error is caught, for example a failed
    // path conversion.
    int result = 1603;
    try {
        RemovePostStatusUrl();
        msi::InstallState state(action);
        msi::execute(action, msi::commandLine(action));
        result = 0;
    } catch (const msi::Error& error) {
        // This handler must precede the one for std::exception, the base class, which would
        // otherwise catch the error and lose its code.
        result = static_cast<int>(error.code());
        logCaughtException(error, where);
    } catch (const std::exception& error) {
        logCaughtException(error, where);
    } catch (...) {
        logUnknownException(where);
    }
    return result;
}
