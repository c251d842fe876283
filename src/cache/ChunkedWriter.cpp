/*
 * Loops until nothing is left, so a size of 0 succeeds without calling the sink, and 10000 bytes
 * taken whole go as 8192, then 1808.
 */
#include "ChunkedWriter.h"

#include <algorithm>

bool ChunkedWriter::writeAll(const void* data, size_t size, const Sink& sink) {
    const uint8_t* next = static_cast<const uint8_t*>(data);
    size_t left = size;
    while (left > 0) {
        const size_t chunk = std::min(left, kChunkSize);
        size_t written = 0;
        if (!sink(next, chunk, written) || written == 0 || written > chunk) return false;
        next += written;
        left -= written;
    }
    return true;
}
