#pragma once

#include <cstdint>

namespace ipc {

class Runnable;

// The id of a thread. It holds no handle: a started thread closes its own handle when it ends.
class Thread {
public:
    static constexpr uint32_t kNoThread = 0xFFFFFFFFu;

    Thread() = default;
    explicit Thread(uint32_t id) : id_(id) {}

    // Runs `runnable->run()` on a new thread; returns once the new thread has taken its start
    // data. A null runnable starts nothing and gives the id kNoThread. With `ownRunnable` the
    // runnable is deleted when run() returns; otherwise the caller keeps it alive until the thread
    // has ended.
    static Thread start(Runnable* runnable, bool ownRunnable);
    static Thread getCurrent();

    // Waits, without a time limit, until the thread has ended; at once if it no longer exists.
    void join() const;

    uint32_t getId() const { return id_; }
    bool operator==(const Thread& other) const { return id_ == other.id_; }
    bool operator!=(const Thread& other) const { return id_ != other.id_; }

private:
    uint32_t id_ = kNoThread;
};

}  // namespace ipc
