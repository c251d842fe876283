#pragma once

#include <windows.h>

#include <string>

// "<what> failed with error <code>: <system message>".
std::string describeSystemFailure(const std::string& what, DWORD error);

// A step that failed with a system error, carried as a value from where it failed to the run
// that acts on it, so that nothing in between can change it the way a later call changes the
// thread's last error.
struct SystemFailure {
    std::string step;  // names the step, e.g. "Installer : Wrapper.CreateFile "
    DWORD error = ERROR_SUCCESS;

    // What the run ends with: the system error, or ERROR_GEN_FAILURE when the step left none,
    // so that a failure never exits as a success.
    int exitCode() const;
    std::string describe() const { return describeSystemFailure(step, static_cast<DWORD>(exitCode())); }
};
