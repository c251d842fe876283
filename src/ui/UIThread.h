#pragma once

#include <windows.h>

#include <functional>

#include "ipc/Runnable.h"

namespace ui {

// Messages private to the engine's windows.
// Offers a keyboard or mouse message (lParam: its MSG) to a frame window's control; non-zero
// answer = consumed.
const UINT WM_ENGINE_ACCELERATOR = WM_USER + 1;
// Runs an action (wParam: the ipc::Runnable) on the UI thread; 1 when it ran, 0 when it threw.
const UINT WM_ENGINE_ACTION = WM_USER + 2;

// An action made of a function, for work handed to the UI thread.
class FunctionAction : public ipc::Runnable {
public:
    explicit FunctionAction(std::function<void()> body) : body(std::move(body)) {}
    void run() override { body(); }

private:
    std::function<void()> body;
};

// A reference to the one UI thread of the process. Every window and browser control of the HTML
// engine lives on that thread, which is started on first use and ends when the last reference
// goes; other threads hand it work with `execute` and wait for it.
class UIThread {
public:
    UIThread();
    ~UIThread();
    UIThread(const UIThread&) = delete;
    UIThread& operator=(const UIThread&) = delete;

    // Runs `action` on the UI thread (starting it if needed) and returns once it has run. A null
    // action throws std::logic_error "NULL action", an action that threw std::runtime_error
    // "action failed" (its own error is in the log). Never call it holding a lock the action needs.
    void execute(ipc::Runnable* action);
    void execute(const std::function<void()>& body);

    // The running UI thread's id, 0 while none runs; for tests and thread checks.
    static DWORD currentThreadId();

    class ThreadImpl;

private:
    ThreadImpl* impl;
};

}  // namespace ui
