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
    Mutex::Lock lock(conditional);
    data.handle = reinterpret_cast<HANDLE>(handle);
    conditional.notify(true);
    while (data.handle != nullptr) conditional.wait(lock);
    return Thread(id);
}

Thread Thread::getCurrent() { return Thread(GetCurrentThreadId()); }

void Thread::join() const {
    ScopedHandle thread(OpenThread(SYNCHRONIZE | THREAD_QUERY_INFORMATION, FALSE, id_));
    if (!thread) {
        if (GetLastError() == ERROR_INVALID_PARAMETER) return;  // ended already
        QRT_THROW_IPC_LAST_ERROR();
    }
    // The join has no time limit: it waits in slices and checks the exit code between them.
    for (;;) {
        DWORD exitCode = 0;
        if (!GetExitCodeThread(thread.get(), &exitCode)) QRT_THROW_IPC_LAST_ERROR();
        if (exitCode != STILL_ACTIVE) return;
        const DWORD result = WaitForSingleObject(thread.get(), kJoinSliceMilliseconds);
        if (result == WAIT_FAILED) QRT_THROW_IPC_LAST_ERROR();
        if (result != WAIT_TIMEOUT) return;
    }
}

}  // namespace ipc
