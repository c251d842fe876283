#include "Thread.h"

#include <windows.h>
#include <process.h>

#include "Conditional.h"
#include "Error.h"
#include "Runnable.h"
#include "ScopedHandle.h"
#include "base/Logger.h"
#include "base/VekError.h"

namespace ipc {

namespace {

const DWORD kJoinSliceMilliseconds = 100;

// What the starter hands to the new thread. It lives on the starter's stack until the new thread
// has set `handle` back to null.
struct ThreadStartData {
    Conditional* conditional;
    Runnable* runnable;
    HANDLE handle;
};

unsigned __stdcall ThreadFunction(void* argument) {
    ThreadStartData* data = static_cast<ThreadStartData*>(argument);
    Runnable* runnable = nullptr;
    ScopedHandle ownHandle;
    {
        Mutex::Lock lock(*data->conditional);
        while (data->handle == nullptr) data->conditional->wait(lock);
        runnable = data->runnable;
        ownHandle.reset(data->handle);
        data->handle = nullptr;
        data->conditional->notify(true);
    }
    // From here on the starter's data may be gone.
    try {
        runnable->run();
        return 0;
    } catch (const std::exception& e) {
        QRT_LOG_CAUGHT(e);
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
    return 1;
}

}  // namespace

Thread Thread::start(Runnable* runnable, bool ownRunnable) {
    if (runnable == nullptr) return Thread();
    if (ownRunnable) runnable = RunnableOwner::wrap(runnable);

    Conditional conditional;
    ThreadStartData data{&conditional, runnable, nullptr};
    unsigned id = kNoThread;
    const uintptr_t handle = _beginthreadex(nullptr, 0, ThreadFunction, &data, 0, &id);
    if (handle == 0) {
        const DWORD code = GetLastError();
        if (ownRunnable) delete runnable;
        QRT_THROW(PlatformError(code));
    }
    // The new thread closes its own handle when it ends; the caller's copy keeps the thread
    // object, and with it the id, from going before the caller lets it go.
    HANDLE waitable = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), reinterpret_cast<HANDLE>(handle), GetCurrentProcess(), &waitable,
                         SYNCHRONIZE | THREAD_QUERY_INFORMATION, FALSE, 0))
        waitable = nullptr;
    const DWORD duplicateError = GetLastError();
    Mutex::Lock lock(conditional);
    data.handle = reinterpret_cast<HANDLE>(handle);
    conditional.notify(true);
    while (data.handle != nullptr) conditional.wait(lock);
    // Reported only after the handover: the new thread waits for its start data either way.
    if (waitable == nullptr) QRT_THROW(PlatformError(duplicateError));
    return Thread(id, std::shared_ptr<void>(waitable, closeKernelHandle));
}

Thread Thread::getCurrent() { return Thread(GetCurrentThreadId()); }

void Thread::join() const {
    if (!handle_) return;
    // The join has no time limit; it waits in slices of the same length as before.
    for (;;) {
        const DWORD result = WaitForSingleObject(handle_.get(), kJoinSliceMilliseconds);
        if (result == WAIT_FAILED) QRT_THROW_IPC_LAST_ERROR();
        if (result != WAIT_TIMEOUT) return;
    }
}

}  // namespace ipc
