#pragma once

#include <cstdint>

namespace progress {

// The record of the operation mailbox: 8 bytes, id then state, both 32-bit signed. The all-zero
// record means that nothing is pending.
class Operation {
public:
    enum State : int32_t { Invalid = 0, Started = 1, Completed = 2, Aborted = 3 };

    Operation() = default;
    // The start of operation `id`, which must not be 0.
    explicit Operation(int32_t id);
    Operation(int32_t id, State state);

    int32_t getId() const { return id; }
    State getState() const { return static_cast<State>(state); }
    // True for a record that a poster of this system can have written: a non-zero id with a known
    // state other than Invalid.
    bool isWellFormed() const;

    bool operator==(const Operation& other) const { return id == other.id && state == other.state; }
    bool operator!=(const Operation& other) const { return !(*this == other); }

private:
    int32_t id = 0;
    int32_t state = Invalid;  // kept as a plain number: a foreign writer may put anything here
};

static_assert(sizeof(Operation) == 8, "the mailbox record is 8 bytes");

}  // namespace progress
