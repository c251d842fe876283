#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// Writes a block of memory through a sink in pieces of at most kChunkSize bytes, advancing by
// the count the sink reports written, so that one large write never depends on the sink taking
// it whole.
class ChunkedWriter {
public:
    static constexpr size_t kChunkSize = 8192;

    // Writes `size` bytes starting at `data`; sets `written` and returns false on failure.
    using Sink = std::function<bool(const uint8_t* data, size_t size, size_t& written)>;

    // False as soon as the sink fails, or reports a success that wrote nothing or more than it
    // was given (either would loop forever or run past the data).
    static bool writeAll(const void* data, size_t size, const Sink& sink);
};
