#pragma once

#include <cstdint>
#include <memory>

namespace ipc {

class Runnable;

// A thread started by start(), or the id of any thread. A started thread closes its own handle
// when it ends; the Thread values that start() returns (and their copies) share a second handle,
// so that join() waits on that very thread: a thread id is reused by the system once the thread
// is gone, and waiting by id could wait on a stranger.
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

    // Waits, without a time limit, until the thread has ended; at once when it has ended already,
    // and for a Thread that start() did not return (no thread started, or made from an id).
    void join() const;

    uint32_t getId() const { return id_; }
    bool operator==(const Thread& other) const { return id_ == other.id_; }
    bool operator!=(const Thread& other) const { return id_ != other.id_; }

private:
    Thread(uint32_t id, std::shared_ptr<void> handle) : id_(id), handle_(std::move(handle)) {}

    uint32_t id_ = kNoThread;
    std::shared_ptr<void> handle_;  // a waitable handle of the started thread, or null
};

}  // namespace ipc
