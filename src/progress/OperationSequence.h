#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "ChunkTable.h"
#include "ChunkedProgress.h"
#include "Operation.h"
#include "ProgressUpdaterRunnable.h"
#include "ipc/SharedMemory.h"
#include "ipc/Timer.h"

namespace progress {

// Turns mailbox records into movements of a chunked progress: a start runs a timer through its
// chunk, a completion or a later start completes chunks at once, an abort ends the sequence.
// The mailbox is polled, not consumed, so every record is applied many times and a repeated
// record changes nothing. One thread calls process(); the running timer is the only other thread
// that touches the progress, and it is destroyed before the progress is changed here.
class OperationSequence {
public:
    OperationSequence(uint32_t timerPeriodMs, uint32_t pollPeriodMs, ipc::SharedMemory<Operation>& mailbox,
                      const ChunkTable& table, ProgressUpdater* updater);
    ~OperationSequence();
    OperationSequence(const OperationSequence&) = delete;
    OperationSequence& operator=(const OperationSequence&) = delete;

    // Applies one record; `op` must be well formed.
    void process(const Operation& op);
    // Applies a record read from the mailbox: one that no poster of the system writes (id 0, an
    // unknown state) is logged once and left alone; the all-zero record means nothing pending.
    void consume(const Operation& op);
    // Polls the mailbox until the sequence is done, then stops the timer.
    void runLoop();

    void stopTimer();
    void completeCurrent();

    bool isDone() const { return done; }
    void setDone() { done = true; }
    ChunkedProgress& getProgress() { return *progress; }

private:
    // A record for a chunk that lies before the running one, or for no chunk of the table, is
    // stale (the package engine reports some stages again later): it must neither stop the
    // running chunk nor move anything.
    bool isStale(int32_t id) const;

    uint32_t timerPeriod;
    uint32_t pollPeriod;
    ipc::SharedMemory<Operation>& mailbox;
    const ChunkTable table;
    std::unique_ptr<ChunkedProgress> progress;
    std::unique_ptr<ProgressUpdaterRunnable> runnable;
    std::unique_ptr<ipc::Timer> currentTimer;  // declared last: destroyed before what it uses
    int32_t timerId = 0;
    std::atomic<bool> done{false};
    Operation lastIgnored;
};

// The periods and the chunk table of a sequence; the install's by default.
struct OperationSequenceBuilder {
    uint32_t timerPeriodMs = 100;
    uint32_t pollPeriodMs = 100;
    ChunkTable table = ChunkTable::install();

    std::unique_ptr<OperationSequence> create(ipc::SharedMemory<Operation>& mailbox, ProgressUpdater* updater) const;
};

}  // namespace progress
