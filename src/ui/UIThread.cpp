#include "UIThread.h"

#include <ole2.h>

#include <atomic>
#include <stdexcept>

#include "base/Logger.h"
#include "base/SystemErrorText.h"
#include "base/VekError.h"
#include "ipc/Conditional.h"
#include "ipc/Thread.h"

namespace ui {

// The shared UI thread: its hidden control window receives the actions of other threads.
class UIThread::ThreadImpl : public ipc::Runnable {
public:
    static ThreadImpl* getInstance();
    void release();
    HWND getControlWindow();
    DWORD threadId() const { return runningThread.load(); }

    void run() override;

private:
    ThreadImpl() = default;
    ~ThreadImpl() override = default;

    void startThread();
    void runMessageLoop();
    void createControlWindow();
    void finishStart();
    void endThread();
    void shutDown();
    static void offerAccelerator(MSG& message, bool& consumed);
    static LRESULT CALLBACK wndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    std::atomic<HWND> controlWindow{nullptr};  // what callers send to; cleared once the loop is over
    HWND ownWindow = nullptr;                  // the same window, for the UI thread itself
    ipc::Thread thread;                        // the latest thread started; joined before the next
    volatile LONG refCount = 1;
    bool starting = false;                      // under instanceLock: one caller is starting a thread
    std::atomic<bool> deleteWhenDone{false};    // released on the UI thread itself: run() deletes
    std::atomic<DWORD> runningThread{0};
};

namespace {

const char kControlWindowClass[] = "ControlWindow";
const char kFrameWindowClass[] = "KivFrmDialog";

UIThread::ThreadImpl* instance = nullptr;

// Guards `instance`, the control window's creation and the start hand-shake. Made on first use,
// so that it exists before any static initialiser of another file could need it.
ipc::Conditional& instanceLock() {
    static ipc::Conditional lock;
    return lock;
}

bool isKeyboardOrMouse(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

bool isEngineFrame(HWND window) {
    char name[32] = {};
    return GetClassNameA(window, name, sizeof name) > 0 && lstrcmpA(name, kFrameWindowClass) == 0;
}

BOOL CALLBACK destroyIfEngineFrame(HWND window, LPARAM) {
    if (isEngineFrame(window)) DestroyWindow(window);
    return TRUE;
}

// Registered at every start rather than once: a class that a failed start found in its place
// may have gone since. A class of that name that is already there serves.
void registerControlWindowClass(WNDPROC procedure) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kControlWindowClass;
    RegisterClassA(&windowClass);
}

}  // namespace

UIThread::ThreadImpl* UIThread::ThreadImpl::getInstance() {
    ipc::Mutex::Lock lock(instanceLock());
    if (instance) {
        QRT_LOG_TRACE("ThreadImpl::getInstance - addref: " << instance->refCount);
        InterlockedIncrement(&instance->refCount);
    } else {
        QRT_LOG_TRACE("ThreadImpl::getInstance - create instance");
        instance = new ThreadImpl();
    }
    return instance;
}

// The count reaches 0 under the lock that getInstance takes, so no one can take a new reference
// to an instance that is already being deleted.
void UIThread::ThreadImpl::release() {
    {
        ipc::Mutex::Lock lock(instanceLock());
        const LONG count = InterlockedDecrement(&refCount);
        QRT_LOG_TRACE("ThreadImpl::release - count == " << count);
        if (count > 0) return;
        QRT_LOG_TRACE("refCounter is 0, deleting this");
        if (instance == this) instance = nullptr;
        if (runningThread.load() == GetCurrentThreadId()) {
            // The UI thread cannot join itself: its loop ends and run() deletes the instance.
            deleteWhenDone = true;
            if (HWND window = controlWindow.exchange(nullptr)) PostMessageA(window, WM_CLOSE, 0, 0);
            return;
        }
    }
    shutDown();
    delete this;
}

// Joins whatever thread was started, also one whose control window failed or whose loop has
// already ended: run() must be over before the instance goes.
void UIThread::ThreadImpl::shutDown() {
    if (HWND window = controlWindow.exchange(nullptr)) SendMessageA(window, WM_CLOSE, 0, 0);
    if (thread.getId() == ipc::Thread::kNoThread) return;
    try {
        QRT_LOG_TRACE("ThreadImpl::shutDown - joining the UI thread " << thread.getId());
        thread.join();
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
    }
}

// One caller starts the thread, the others wait for the same start. The starter works without
// the lock: the thread it joins may need the lock on its way out (a window it destroys gives
// back its reference).
HWND UIThread::ThreadImpl::getControlWindow() {
    ipc::Mutex::Lock lock(instanceLock());
    if (HWND window = controlWindow.load()) return window;
    if (!starting) {
        starting = true;
        try {
            ipc::Mutex::Unlock unlocked(lock);
            startThread();
        } catch (...) {
            starting = false;
            instanceLock().notify(false);
            throw;
        }
    }
    while (starting) instanceLock().wait(lock);
    if (!controlWindow.load()) QRT_THROW(std::runtime_error("UI thread failire"));
    return controlWindow.load();
}

// A thread that ran before (its control window failed, or its loop ended) is over or ending:
// joined first, so that one object never runs two threads.
void UIThread::ThreadImpl::startThread() {
    if (thread.getId() != ipc::Thread::kNoThread) {
        QRT_LOG_TRACE("ThreadImpl::startThread - joining the UI thread " << thread.getId() << " that ended");
        thread.join();
    }
    thread = ipc::Thread::start(this, false);
}

void UIThread::ThreadImpl::finishStart() {
    ipc::Mutex::Lock lock(instanceLock());
    starting = false;
    instanceLock().notify(false);
}

void UIThread::ThreadImpl::createControlWindow() {
    registerControlWindowClass(wndProc);
    HWND window = CreateWindowExA(0, kControlWindowClass, "", 0, 0, 0, 0, 0, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), this);
    if (!window) {
        QRT_LOG_ERROR("CreateControlWindow" << " failed with " << systemMessageText(GetLastError()));
        QRT_THROW(std::runtime_error("CreateWindow failed"));
    }
    ownWindow = window;
    controlWindow = window;
}

// Whoever joins this thread holds no lock: on its way out it may still take instanceLock (a
// window it destroys gives back its reference).
void UIThread::ThreadImpl::run() {
    runningThread = GetCurrentThreadId();
    const HRESULT ole = OleInitialize(nullptr);
    if (FAILED(ole)) {
        Logger::instance().write(kLogWarning, "OleInitialize failed with " + comErrorText(ole),
                                 SourceLocation{__FILE__, __LINE__, "OleInitializer::OleInitializer"});
    }
    bool started = false;
    try {
        createControlWindow();
        finishStart();
        started = true;
        runMessageLoop();
    } catch (const std::exception& error) {
        QRT_LOG_ERROR("UIThread exception: " << error.what());
    }
    if (!started) finishStart();
    endThread();
    if (SUCCEEDED(ole)) OleUninitialize();
    runningThread = 0;
    if (deleteWhenDone.load()) delete this;
}

// Asked to end (the last reference went), the control window is already out of the callers'
// reach. Otherwise the loop ended by itself (its GetMessage failed, or a stray WM_QUIT came): the
// next call starts a new thread, and the engine's frame windows go now, so that their owners
// hear of it instead of waiting for a thread that no longer answers. Other windows of the thread
// (the browser's own) are left to OleUninitialize.
void UIThread::ThreadImpl::endThread() {
    if (controlWindow.exchange(nullptr)) {
        QRT_LOG_WARNING("UI thread's message loop ended unasked; its windows are closed");
        EnumThreadWindows(GetCurrentThreadId(), destroyIfEngineFrame, 0);
    }
    if (ownWindow && IsWindow(ownWindow)) DestroyWindow(ownWindow);
    ownWindow = nullptr;
}

void UIThread::ThreadImpl::runMessageLoop() {
    MSG message;
    for (;;) {
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == 0 || !controlWindow.load()) return;
        if (got == -1) {
            QRT_LOG_ERROR("MessageLoop::GetMessage" << " failed with " << systemMessageText(GetLastError()));
            return;
        }
        bool consumed = false;
        if (isKeyboardOrMouse(message.message)) offerAccelerator(message, consumed);
        if (consumed) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// From the focus window up through its parents, but only to the engine's own frame windows:
// other window classes give WM_USER + 1 meanings of their own.
void UIThread::ThreadImpl::offerAccelerator(MSG& message, bool& consumed) {
    for (HWND window = GetFocus(); window && window != GetDesktopWindow(); window = GetAncestor(window, GA_PARENT)) {
        if (isEngineFrame(window) &&
            SendMessageA(window, WM_ENGINE_ACCELERATOR, 0, reinterpret_cast<LPARAM>(&message)) != 0) {
            consumed = true;
            return;
        }
    }
}

LRESULT CALLBACK UIThread::ThreadImpl::wndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        return 0;
    }
    if (GetWindowLongPtrA(window, GWLP_USERDATA) == 0) return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case WM_ENGINE_ACTION:
            try {
                reinterpret_cast<ipc::Runnable*>(wParam)->run();
                return 1;
            } catch (const std::exception& error) {
                QRT_LOG_WARNING("Action thrown an exception: " << error.what());
            } catch (...) {
                QRT_LOG_WARNING("Action thrown an exception: " << "unknown exception");
            }
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

UIThread::UIThread() : impl(ThreadImpl::getInstance()) {}

UIThread::~UIThread() { impl->release(); }

void UIThread::execute(ipc::Runnable* action) {
    if (!action) QRT_THROW(std::logic_error("NULL action"));
    if (SendMessageA(impl->getControlWindow(), WM_ENGINE_ACTION, reinterpret_cast<WPARAM>(action), 0) == 0)
        QRT_THROW(std::runtime_error("action failed"));
}

void UIThread::execute(const std::function<void()>& body) {
    FunctionAction action(body);
    execute(&action);
}

DWORD UIThread::currentThreadId() {
    ipc::Mutex::Lock lock(instanceLock());
    return instance ? instance->threadId() : 0;
}

}  // namespace ui
