/*
 * Wraps Win32 wait and performance-counter calls so that their failure results become exceptions.
 */
#include "Wait.h"

#include "Error.h"
#include "base/VekError.h"

namespace ipc {

DWORD waitForSingleObject(HANDLE handle, DWORD milliseconds) {
    const DWORD result = WaitForSingleObject(handle, milliseconds);
    if (result == WAIT_FAILED) QRT_THROW_IPC_LAST_ERROR();
    // A limit of 0 only tests the object: if it is not signalled, this throws at once.
    if (result == WAIT_TIMEOUT) QRT_THROW(TimeoutExpiredError());
    return result;
}

int64_t queryPerformanceCounter() {
    LARGE_INTEGER count;
    if (!QueryPerformanceCounter(&count)) QRT_THROW_IPC_LAST_ERROR();
    return count.QuadPart;
}

int64_t queryPerformanceFrequency() {
    LARGE_INTEGER frequency;
    if (!QueryPerformanceFrequency(&frequency)) QRT_THROW_IPC_LAST_ERROR();
    return frequency.QuadPart;
}

}  // namespace ipc
