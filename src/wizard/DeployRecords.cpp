/*
 * Converts between integers and the fixed byte layout of the deployment library. Requests are
 * zero-filled and then written field by field at explicit offsets, so neither compiler padding nor
 * the host's byte order can change them; answers are read back the same way.
 */
#include "wizard/DeployRecords.h"

#include <cstddef>

namespace deploy {

namespace {

void put(std::vector<uint8_t>& bytes, std::size_t offset, int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    // Lowest byte first: 44 becomes 2C 00 00 00. The caller must leave four bytes from offset on,
    // as there is no bounds check.
    for (std::size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(bits >> (8 * i));
}

int32_t get(const std::vector<uint8_t>& bytes, std::size_t offset) {
    uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
    return static_cast<int32_t>(bits);
}

}  // namespace

std::vector<uint8_t> requestBytes(int32_t query, int32_t value) {
    std::vector<uint8_t> bytes(kRequestSize, 0);
    put(bytes, 0, kRequestSize);
    put(bytes, 4, 4);
    put(bytes, 20, 2);
    switch (query) {
        case kUserWebStatus: put(bytes, 24, 1); break;
        // With value 30, offset 28 holds 1 and offset 40 holds 30, the last field of the 44 bytes.
        case kPreviousDecisionsExist: put(bytes, 28, 1); put(bytes, 40, value); break;
        case kClearPreviousDecisions: put(bytes, 32, 1); put(bytes, 40, value); break;
        case kResetPreviousDecisions: put(bytes, 36, 1); break;
        default: break;
    }
    return bytes;
}

int32_t Response::answer() const {
    // The answer fills bytes 28 to 31, the end of the first entry, so a shorter buffer reads as a
    // failure.
    if (results.size() < static_cast<std::size_t>(kResultEntrySize)) return -1;
    return get(results, kAnswerOffset);
}

}  // namespace deploy
