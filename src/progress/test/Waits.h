#pragma once

#include <windows.h>

#include <atomic>
#include <functional>

#include "ipc/Timer.h"

namespace progresstest {

// How long a wait for another thread or process may take before the test calls it a hang: far
// beyond what a quiet machine needs, so that a busy or emulated one still passes.
constexpr DWORD kHangGuardMs = 120000;

// Polls `condition` until it holds (true) or the hang guard runs out (false).
inline bool eventually(const std::function<bool()>& condition, DWORD limitMs = kHangGuardMs) {
    const ULONGLONG end = GetTickCount64() + limitMs;
    while (!condition()) {
        if (GetTickCount64() > end) return false;
        Sleep(5);
    }
    return true;
}

// Returns once a timer of `periodMs` has made `calls` calls. A check that something did not
// happen waits for this instead of a fixed time: a timer of the code under test with the same
// period had as many chances to act, however slow the machine.
inline void letTimerCallsPass(uint32_t periodMs, int calls) {
    struct Counter : ipc::Timer::Runnable {
        void run(ipc::Timer&) override { ++count; }
        std::atomic<int> count{0};
    } counter;
    ipc::Timer timer(&counter, periodMs);
    eventually([&] { return counter.count.load() >= calls; });
}

}  // namespace progresstest
