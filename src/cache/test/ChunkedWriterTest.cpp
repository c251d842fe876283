/*
 * Drives ChunkedWriter::writeAll with sinks in memory and checks the bytes that arrive as well as
 * the size of each call. RecordingSink can take less than it is offered or fail at a chosen call.
 * The function it hands out points back to it, so it must outlive that function.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cache/ChunkedWriter.h"

namespace {

// A sink that records every call and takes at most `limit` bytes of each.
struct RecordingSink {
    size_t limit = ChunkedWriter::kChunkSize;
    size_t failAtCall = 0;  // 1-based; 0 never fails
    std::vector<size_t> calls;
    std::string received;

    ChunkedWriter::Sink sink() {
        return [this](const uint8_t* data, size_t size, size_t& written) {
            calls.push_back(size);
            // The call is recorded first, so a failing call counts too, and the size compared here
            // is at least 1, which is why 0 never matches.
            if (failAtCall == calls.size()) return false;
            written = size < limit ? size : limit;
            received.append(reinterpret_cast<const char*>(data), written);
            return true;
        };
    }
};

std::string pattern(size_t size) {
    std::string text(size, '\0');
    // The bytes run 0, 31, 62 and so on and repeat after 251. As 8192 is no multiple of 251,
    // swapped or repeated chunks would show.
    for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>(i * 31 % 251);
    return text;
}

struct ChunkCase {
    size_t size;
    std::vector<size_t> calls;
};

class ChunkedWriterSizes : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(ChunkedWriterSizes, WritesEveryByteInChunksOfAtMost8192) {
    const std::string data = pattern(GetParam().size);
    RecordingSink sink;
    EXPECT_TRUE(ChunkedWriter::writeAll(data.data(), data.size(), sink.sink()));
    EXPECT_EQ(sink.calls, GetParam().calls);
    EXPECT_EQ(sink.received, data);
}

// No bytes means no call at all; 24577 bytes make three full chunks and one of a single byte.
INSTANTIATE_TEST_SUITE_P(Sizes, ChunkedWriterSizes,
                         ::testing::Values(ChunkCase{0, {}}, ChunkCase{1, {1}}, ChunkCase{8192, {8192}},
                                           ChunkCase{3 * 8192, {8192, 8192, 8192}},
                                           ChunkCase{3 * 8192 + 1, {8192, 8192, 8192, 1}}));

TEST(ChunkedWriter, ShortWritesAdvanceByTheCountReported) {
    const std::string data = pattern(10000);
    RecordingSink sink;
    sink.limit = 3000;
    EXPECT_TRUE(ChunkedWriter::writeAll(data.data(), data.size(), sink.sink()));
    // Each call offers what is left, up to 8192, and 3000 bytes are taken: 10000, 7000, 4000 and
    // 1000 were left.
    EXPECT_EQ(sink.calls, (std::vector<size_t>{8192, 7000, 4000, 1000}));
    EXPECT_EQ(sink.received, data);
}

TEST(ChunkedWriter, StopsAtTheFirstFailedWrite) {
    const std::string data = pattern(5 * 8192);
    RecordingSink sink;
    sink.failAtCall = 2;
    EXPECT_FALSE(ChunkedWriter::writeAll(data.data(), data.size(), sink.sink()));
    EXPECT_EQ(sink.calls.size(), 2u);
}

TEST(ChunkedWriter, ASinkThatWritesNothingOrTooMuchFailsInsteadOfLooping) {
    const std::string data = pattern(100);
    // Of 100 bytes offered, a count of 0 makes no progress and 101 would move past the end of the
    // data.
    for (const size_t reported : {size_t(0), size_t(101)}) {
        size_t calls = 0;
        EXPECT_FALSE(ChunkedWriter::writeAll(data.data(), data.size(), [&](const uint8_t*, size_t, size_t& written) {
            ++calls;
            written = reported;
            return true;
        }));
        EXPECT_EQ(calls, 1u);
    }
}

}  // namespace
