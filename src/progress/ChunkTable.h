#pragma once

#include <cstdint>
#include <vector>

namespace progress {

// One stage of a long task: its operation id (never 0) and its expected duration in milliseconds.
struct Chunk {
    int32_t id;
    uint32_t weight;
};

// The stages in their order.
class ChunkTable {
public:
    // A non-zero weight replaces the weight of chunk `id` (keeping its place) or appends a new
    // chunk; a zero weight removes chunk `id` if there is one. `id` must not be 0.
    void set(int32_t id, uint32_t weight);

    const std::vector<Chunk>& getChunks() const { return chunks; }
    // The place of chunk `id` in the order, or -1 when the table has no such chunk.
    int indexOf(int32_t id) const;

    // The stages of the install: ids 1 to 7 weighing 20, 10, 30, 40, 20, 10 and 5 seconds.
    static ChunkTable install();

private:
    std::vector<Chunk> chunks;
};

}  // namespace progress
