#pragma once

#include <windows.h>

#include <atomic>
#include <functional>

#include "ipc/Runnable.h"
#include "ipc/Timer.h"

namespace ipctest {

// A runnable made of a function, for short test threads.
class FunctionRunnable : public ipc::Runnable {
public:
    explicit FunctionRunnable(std::function<void()> body) : body(std::move(body)) {}
    void run() override { body(); }

private:
    std::function<void()> body;
};

// How long a wait for another thread may take before the test calls it a hang: far beyond what a
// quiet machine needs, so that a busy or emulated one still passes.
constexpr DWORD kHangGuardMs = 120000;

// Polls `condition` every few milliseconds until it holds (true) or `limitMs` has passed (false).
// For waiting on other threads in tests without fixing how fast they are.
inline bool eventually(const std::function<bool()>& condition, DWORD limitMs = kHangGuardMs) {
    const ULONGLONG end = GetTickCount64() + limitMs;
    while (!condition()) {
        if (GetTickCount64() > end) return false;
        Sleep(2);
    }
    return true;
}

// Returns once a timer of `periodMs` has made `calls` calls. A check that another thread did not
// act waits for this instead of a fixed time: the other thread had as many chances to run as the
// timer's, however busy the machine.
inline void letTimerCallsPass(uint32_t periodMs, int calls) {
    struct Counter : ipc::Timer::Runnable {
        void run(ipc::Timer&) override { ++count; }
        std::atomic<int> count{0};
    } counter;
    ipc::Timer timer(&counter, periodMs);
    eventually([&] { return counter.count.load() >= calls; });
}

}  // namespace ipctest
