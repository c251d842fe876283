/*
 * Adds the weight of the completed chunks to the position in the current one and passes the sum
 * on, scaled to the updater's range. Moves inside a chunk report directly; complete() reports the
 * whole chunk and goes on to the next. The chunks and the updater's range are copied at
 * construction, so later changes to them have no effect.
 */
#include "ChunkedProgress.h"

#include <cmath>

#include "ipc/Assert.h"

namespace progress {

ChunkedProgress::ChunkedProgress(const ChunkTable& table, ProgressUpdater* updater)
    : chunks(table.getChunks()), updater(updater), updaterRange(0) {
    QRT_ASSERT(updater);
    updaterRange = updater->getRange();
    for (const Chunk& chunk : chunks) totalWeight += chunk.weight;
    if (hasChunk()) currentWeight = chunks.front().weight;
}

// The overall fraction done, scaled to the updater's range and rounded half up; the very end is
// reported as complete() instead.
void ChunkedProgress::report() {
    const uint64_t done = completedWeight + position;
    if (done == totalWeight) {
        updater->complete();
        return;
    }
    // The divisor is not 0: callers return early without a chunk, and ChunkTable stores no zero
    // weight.
    const double scaled = static_cast<double>(done) / static_cast<double>(totalWeight) * updaterRange + 0.5;
    updater->setPosition(static_cast<uint32_t>(std::floor(scaled)));
}

void ChunkedProgress::setPosition(uint32_t p) {
    if (!hasChunk()) return;
    if (p >= currentWeight) {
        complete();
    } else if (p != position) {
        position = p;
        report();
    }
}

void ChunkedProgress::complete() {
    if (!hasChunk()) return;
    ++current;
    position = currentWeight;  // the report covers the whole chunk
    report();
    // Added only after the report, where position still holds the whole weight; earlier, the chunk
    // would count twice.
    completedWeight += currentWeight;
    position = 0;
    // After the last chunk currentWeight keeps its value, so getRange() still returns that chunk's
    // weight.
    if (hasChunk()) currentWeight = chunks[current].weight;
}

int32_t ChunkedProgress::getCurrentChunkId() const { return hasChunk() ? chunks[current].id : 0; }

bool ChunkedProgress::moveTo(int32_t id) {
    if (id == 0) {
        while (hasChunk()) complete();
        return true;
    }
    size_t target = current;
    while (target < chunks.size() && chunks[target].id != id) ++target;
    if (target == chunks.size()) return false;
    while (current < target) complete();
    return true;
}

}  // namespace progress
