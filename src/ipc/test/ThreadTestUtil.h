#pragma once

#include <windows.h>

#include <functional>

#include "ipc/Runnable.h"

namespace ipctest {

// A runnable made of a function, for short test threads.
class FunctionRunnable : public ipc::Runnable {
public:
    explicit FunctionRunnable(std::function<void()> body) : body(std::move(body)) {}
    void run() override { body(); }

private:
    std::function<void()> body;
};

// Polls `condition` every few milliseconds for up to `limitMs`; true once it holds. For waiting on
// other threads in tests without fixing how fast they are.
inline bool eventually(const std::function<bool()>& condition, DWORD limitMs = 20000) {
    const DWORD started = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - started > limitMs) return false;
        Sleep(2);
    }
    return true;
}

}  // namespace ipctest
