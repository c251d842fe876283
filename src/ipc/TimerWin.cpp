/*
 * Makes a timer's calls on a thread of their own and ties the end of that thread to the
 * destructor. The Worker alternates call and sleep until stopRequested is set, then markFinished
 * sets `finished` under the conditional, where ~Timer waits for it. The Worker reaches the Timer
 * through a plain pointer, which is why the destructor has to wait.
 */
#include "Timer.h"

#include <windows.h>

#include "Assert.h"
#include "Thread.h"
#include "base/Logger.h"

namespace ipc {

// The timer's thread body; deleted by its RunnableOwner when the loop has ended.
class Timer::Worker : public ipc::Runnable {
public:
    Worker(Timer* timer, Timer::Runnable* runnable, bool owns) : timer(timer), runnable(runnable), owns(owns) {}
    ~Worker() override {
        if (owns) delete runnable;
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void run() override {
        try {
            while (!timer->stopRequested) {
                runnable->run(*timer);
                Sleep(timer->period);
            }
        } catch (const std::exception& e) {
            QRT_LOG_CAUGHT(e);
        } catch (...) {
            QRT_LOG_UNKNOWN_EXCEPTION();
        }
        // Also after a failed call, or ~Timer would wait for ever.
        timer->markFinished();
    }

private:
    Timer* timer;
    Timer::Runnable* runnable;
    bool owns;
};

Timer::Timer(Runnable* runnable, uint32_t periodMs) : period(periodMs) {
    QRT_ASSERT(runnable);
    // `false` leaves the runnable with the caller; `true` hands the Worker itself to the thread.
    Thread::start(new Worker(this, runnable, false), true);
}

Timer::~Timer() {
    // Must come before the wait, or the loop would go on and `finished` might never be set.
    stopRequested = true;
    try {
        Mutex::Lock lock(conditional);
        while (!finished) conditional.wait(lock);
    } catch (const std::exception& e) {
        QRT_LOG_CAUGHT(e);
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
}

bool Timer::isFinished() {
    Mutex::Lock lock(conditional);
    return finished;
}

void Timer::markFinished() {
    Mutex::Lock lock(conditional);
    finished = true;
    conditional.notify(false);
}

}  // namespace ipc
