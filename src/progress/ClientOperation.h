#pragma once

#include <cstdint>
#include <memory>

#include "Operation.h"
#include "ipc/SharedMemory.h"

namespace progress {

// A poster to an operation mailbox, from any thread or process. When no block of that name exists
// it creates one, so posting never fails for want of an owner (the record is then never read, and
// the block goes with the poster).
class ClientOperation {
public:
    explicit ClientOperation(const char* name);

    // Replaces the record with the start of operation `id` (not 0).
    void post(int32_t id);
    void post(const Operation& op);

private:
    std::unique_ptr<ipc::SharedMemory<Operation>> owner;
    std::unique_ptr<ipc::SharedMemory<Operation>> block;
};

}  // namespace progress
