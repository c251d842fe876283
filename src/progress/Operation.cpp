/*
 * The constructors assert only the id, so a record with an unknown state can be built;
 * isWellFormed() checks both.
 */
#include "Operation.h"

#include "ipc/Assert.h"

namespace progress {

Operation::Operation(int32_t id) : id(id), state(Started) { QRT_ASSERT(id); }

Operation::Operation(int32_t id, State state) : id(id), state(state) { QRT_ASSERT(id); }

bool Operation::isWellFormed() const { return id != 0 && (state == Started || state == Completed || state == Aborted); }

}  // namespace progress
