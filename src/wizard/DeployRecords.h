#pragma once

#include <cstdint>
#include <vector>

// The records exchanged with the installed runtime's deployment library: a request of eleven
// 32-bit little-endian integers, and a response whose result entries the caller owns. Kept
// apart from the loading so the exact bytes can be checked without the library.
namespace deploy {

// The four queries the final pages ask.
enum Query : int32_t {
    kUserWebStatus = 1,            // whether runtime content is enabled for the user
    kPreviousDecisionsExist = 2,   // whether the user stored security decisions
    kClearPreviousDecisions = 3,
    kResetPreviousDecisions = 4,
};

const int32_t kRequestSize = 44;
const int32_t kResultEntrySize = 32;
// Where the answer lies in the first result entry.
const int32_t kAnswerOffset = 28;

// The request for `query`, `value` going to the period field for queries 2 and 3; any other
// query sets no query field.
std::vector<uint8_t> requestBytes(int32_t query, int32_t value);

// The caller's half of a response: the record's header and its result entries, zero-filled.
struct Response {
    explicit Response(uint32_t entries = 1) : results(entries * kResultEntrySize, 0), count(entries) {}
    std::vector<uint8_t> results;
    uint32_t count;
    // The answer in the first entry: 1 yes or done, 0 no or not found, -1 failed.
    int32_t answer() const;
};

}  // namespace deploy
