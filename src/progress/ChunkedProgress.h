#pragma once

#include <cstddef>
#include <cstdint>

#include "ChunkTable.h"
#include "Progress.h"

namespace progress {

// Turns progress through a table of weighted chunks into one overall position for an updater.
// As an updater itself it presents the current chunk: position and range within that chunk.
// Chunks only ever go from pending to completed, in table order. There is no lock: the caller
// makes changes from different threads exclusive.
class ChunkedProgress : public ProgressUpdater {
public:
    // Nothing is reported at construction. `updater` must outlive this object.
    ChunkedProgress(const ChunkTable& table, ProgressUpdater* updater);

    uint32_t getPosition() override { return position; }
    uint32_t getRange() override { return currentWeight; }
    void step() override { setPosition(position + 1); }
    // A position at or past the current chunk's weight completes the chunk.
    void setPosition(uint32_t p) override;
    // Completes the current chunk.
    void complete() override;

    // The current chunk's id, 0 when no chunk is left.
    int32_t getCurrentChunkId() const;
    // Completes every chunk before chunk `id`, which becomes current; 0 completes all. False, with
    // nothing changed, when `id` is not among the remaining chunks.
    bool moveTo(int32_t id);

private:
    bool hasChunk() const { return current < chunks.size(); }
    void report();

    std::vector<Chunk> chunks;
    size_t current = 0;  // the first remaining chunk; chunks.size() when none is left
    ProgressUpdater* updater;
    uint32_t updaterRange;
    uint64_t totalWeight = 0;
    uint64_t completedWeight = 0;
    uint32_t currentWeight = 0;
    uint32_t position = 0;
};

}  // namespace progress
