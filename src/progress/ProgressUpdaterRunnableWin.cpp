/*
 * Sets the position from the total elapsed time instead of adding steps, so a late timer call
 * loses nothing: calls at 250 ms and 600 ms set 250 and 600.
 */
#include "ProgressUpdaterRunnable.h"

#include <limits>

#include "ChunkedProgress.h"

namespace progress {

ProgressUpdaterRunnable::ProgressUpdaterRunnable(ChunkedProgress& progress)
    : progress(progress), chunkId(progress.getCurrentChunkId()) {}

void ProgressUpdaterRunnable::run(ipc::Timer& timer) {
    const int32_t current = progress.getCurrentChunkId();
    if (current == 0 || current != chunkId) {
        timer.requestStop();
        return;
    }
    const double elapsed = stopwatch.elapsedMilliseconds();
    // Clamped before the cast, because converting a double outside the range of uint32_t is
    // undefined.
    const double limit = static_cast<double>(std::numeric_limits<uint32_t>::max());
    progress.setPosition(elapsed >= limit ? std::numeric_limits<uint32_t>::max()
                                          : elapsed <= 0 ? 0 : static_cast<uint32_t>(elapsed));
}

}  // namespace progress
