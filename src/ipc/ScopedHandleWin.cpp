/*
 * Swaps or gives up the held handle: reset() closes the old one before storing the new, release()
 * leaves closing to the caller.
 */
#include "ScopedHandle.h"

#include "base/Logger.h"

namespace ipc {

void ScopedHandle::reset(HANDLE handle) {
    if (handle_ != nullptr && !CloseHandle(handle_)) {
        QRT_LOG_ERROR("CloseHandle() failed, error " << GetLastError());
    }
    handle_ = handle;
}

HANDLE ScopedHandle::release() {
    HANDLE handle = handle_;
    handle_ = nullptr;
    return handle;
}

}  // namespace ipc
