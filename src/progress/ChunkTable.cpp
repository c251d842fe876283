/*
 * Keeps the stages in a vector searched linearly by id: set() looks the id up first, so an id
 * occurs at most once and new ones go to the end.
 */
#include "ChunkTable.h"

#include "ipc/Assert.h"

namespace progress {

void ChunkTable::set(int32_t id, uint32_t weight) {
    QRT_ASSERT(id);
    const int index = indexOf(id);
    if (index < 0) {
        if (weight != 0) chunks.push_back(Chunk{id, weight});
    } else if (weight != 0) {
        chunks[static_cast<size_t>(index)].weight = weight;
    } else {
        // Later chunks move down one place, so indexes taken earlier may no longer hold.
        chunks.erase(chunks.begin() + index);
    }
}

int ChunkTable::indexOf(int32_t id) const {
    for (size_t i = 0; i < chunks.size(); ++i) {
        if (chunks[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

ChunkTable ChunkTable::install() {
    static const uint32_t kSeconds[] = {20, 10, 30, 40, 20, 10, 5};
    ChunkTable table;
    int32_t id = 1;
    for (uint32_t seconds : kSeconds) table.set(id++, seconds * 1000);
    return table;
}

}  // namespace progress
