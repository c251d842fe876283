#pragma once

#include <memory>

#include "Mutex.h"

namespace ipc {

// A condition on its own (user) mutex. Each waiter waits on an event of its own; waiters are woken
// in the order in which they began to wait, and a notify never reaches a later waiter.
class Conditional : public Mutex {
public:
    Conditional();
    ~Conditional();

    // `lock` must be a Lock on this conditional; it is given up while the thread waits and held
    // again when wait returns.
    void wait(Mutex::Lock& lock);
    // The same, but gives up after `milliseconds`: false when the time ran out un-notified.
    bool waitFor(Mutex::Lock& lock, unsigned long milliseconds);
    // Wakes the oldest waiter when `one`, otherwise every waiter, oldest first.
    void notify(bool one);

    class Impl;

private:
    std::unique_ptr<Impl> impl;
};

}  // namespace ipc
