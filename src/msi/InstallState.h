#pragma once

#include <string>

#include "msi/InstallAction.h"

namespace msi {

// The package engine's process-wide settings for one install: the internal UI level, the
// package log and the external UI handler routed to the action's callback. Everything is put
// back when the state goes, also while an error unwinds.
class InstallState {
public:
    explicit InstallState(const InstallAction& action);
    ~InstallState();
    InstallState(const InstallState&) = delete;
    InstallState& operator=(const InstallState&) = delete;

private:
    // Converted before anything is changed, so that a path that cannot be passed on fails
    // the install with the engine's settings untouched.
    std::wstring logPath_;
    int previousUiLevel_;
    bool handlerInstalled_ = false;
};

// Installs the action's package with this command line; throws VekError<msi::Error> on failure.
void execute(const InstallAction& action, const std::string& commandLine);

}  // namespace msi

// The driver's install: 0 on success, the engine's result code on failure (3010 included), 1603
// for any other failure. Removes the policy value "PostStatusUrl" first.
int ExecCommand(const msi::InstallAction& action);
