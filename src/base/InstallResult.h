#pragma once

// What the exit code of an install says about the runtime: one rule for the run that ends with
// the code and for the install counters and report that record it.
namespace installresult {

// The package engine's answer for an install that Windows must restart to finish: the runtime is
// in place, and only files in use wait for the restart.
constexpr int kRestartRequired = 3010;

// Whether an install that ended with `exitCode` put the runtime in place: a plain success, or one
// that needs a restart. Every other code is a failure, or an install that never really ran.
constexpr bool isInstalled(int exitCode) { return exitCode == 0 || exitCode == kRestartRequired; }

}  // namespace installresult
