#pragma once

#include <atomic>
#include <cstdint>

#include "Conditional.h"
#include "Runnable.h"

namespace ipc {

// Calls a runnable on a thread of its own: at once, then after every period. The calls end when a
// stop is requested (by the runnable or by ~Timer); the flag is read before each call, so the
// thread leaves its loop after the sleep that follows the current call.
class Timer {
public:
    class Runnable {
    public:
        virtual ~Runnable() = default;
        // May call timer.requestStop() so that no further call is made.
        virtual void run(Timer& timer) = 0;
    };

    // Starts at once. `runnable` must not be null; the caller keeps ownership and keeps it alive
    // until the Timer is destroyed.
    Timer(Runnable* runnable, uint32_t periodMs);
    // Stops the calls and waits until the thread has left its loop.
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void requestStop() { stopRequested = true; }
    bool isStopRequested() const { return stopRequested; }
    bool isFinished();
    uint32_t getPeriod() const { return period; }

private:
    class Worker;

    void markFinished();

    Conditional conditional;
    bool finished = false;  // guarded by `conditional`
    std::atomic<bool> stopRequested{false};
    uint32_t period;
};

}  // namespace ipc
