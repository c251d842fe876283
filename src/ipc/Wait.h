#pragma once

#include <windows.h>

#include <cstdint>

namespace ipc {

// Waits for one object. Returns the system's result for a signalled or abandoned object; throws
// VekError<PlatformError> when the wait fails and VekError<TimeoutExpiredError> when time runs out.
DWORD waitForSingleObject(HANDLE handle, DWORD milliseconds);

// The high-resolution performance counter and its frequency (counts per second).
int64_t queryPerformanceCounter();
int64_t queryPerformanceFrequency();

}  // namespace ipc
