#pragma once

#include <windows.h>

#include <string>

// "<what> failed with error <code>: <system message>" for the calling thread's last error.
std::string describeSystemFailure(const std::string& what, DWORD error);

// Ends the process after a failure that leaves nothing to go on with, with the last system
// error as exit code (an error of 0 becomes ERROR_GEN_FAILURE, so that a failure never exits as
// a success). The description is always logged; an interactive run also shows it in a message
// box captioned "Error". A silent run shows nothing: nobody is there to answer a box, and an
// unattended deployment would wait for it forever.
[[noreturn]] void FailWithSystemError(const std::string& what, bool silent);
