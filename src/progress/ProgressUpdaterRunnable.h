#pragma once

#include <cstdint>

#include "Stopwatch.h"
#include "ipc/Timer.h"

namespace progress {

class ChunkedProgress;

// Timer task that moves the current chunk by the time elapsed since it was made. It completes the
// chunk when the time reaches the chunk's weight, and stops its timer once the chunk it was made
// for is no longer current.
class ProgressUpdaterRunnable : public ipc::Timer::Runnable {
public:
    explicit ProgressUpdaterRunnable(ChunkedProgress& progress);
    void run(ipc::Timer& timer) override;
    int32_t getChunkId() const { return chunkId; }

private:
    ChunkedProgress& progress;
    int32_t chunkId;
    Stopwatch stopwatch;
};

}  // namespace progress
