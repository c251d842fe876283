/*
 * Pins the byte layout of the request and response records exchanged with the deployment library.
 * Expected requests are spelled as integers and turned into bytes by words(), then compared whole,
 * so a shifted or extra field fails.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "wizard/DeployRecords.h"

namespace {

// The request as eleven little-endian integers.
std::vector<uint8_t> words(std::initializer_list<uint32_t> values) {
    // Lowest byte first, whatever the machine's own order: 44 becomes 2c 00 00 00.
    std::vector<uint8_t> bytes;
    for (const uint32_t value : values)
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return bytes;
}

TEST(DeployRecords, RequestBytesPerQuery) {
    struct Case {
        int query, value;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {1, 0, words({44, 4, 0, 0, 0, 2, 1, 0, 0, 0, 0})},
        {2, 30, words({44, 4, 0, 0, 0, 2, 0, 1, 0, 0, 30})},
        {3, 30, words({44, 4, 0, 0, 0, 2, 0, 0, 1, 0, 30})},
        {4, 0, words({44, 4, 0, 0, 0, 2, 0, 0, 0, 1, 0})},
        // The value goes to the period only for queries 2 and 3.
        {4, 30, words({44, 4, 0, 0, 0, 2, 0, 0, 0, 1, 0})},
        {1, 30, words({44, 4, 0, 0, 0, 2, 1, 0, 0, 0, 0})},
        // An unknown query sets no query field.
        {7, 30, words({44, 4, 0, 0, 0, 2, 0, 0, 0, 0, 0})},
    };
    for (const Case& c : cases) EXPECT_EQ(deploy::requestBytes(c.query, c.value), c.bytes) << c.query << "," << c.value;
}

TEST(DeployRecords, AnswerAtOffset28OfTheFirstEntry) {
    deploy::Response response(1);
    ASSERT_EQ(response.results.size(), 32u);
    EXPECT_EQ(response.answer(), 0);
    response.results[28] = 1;
    EXPECT_EQ(response.answer(), 1);
    // The answer is a signed four-byte integer, so four bytes of ff read as -1. That equals the
    // result without an entry, and callers cannot tell the two apart.
    for (int i = 28; i < 32; ++i) response.results[i] = 0xff;
    EXPECT_EQ(response.answer(), -1);
    EXPECT_EQ(deploy::Response(0).answer(), -1);  // no entry: no answer
}

}  // namespace
