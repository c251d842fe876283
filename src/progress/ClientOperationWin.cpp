/*
 * Posts through a block obtained by open() in either case. Only when the first open() throws a
 * platform error is `owner` filled, and it is kept so that the created block lasts as long as the
 * poster.
 */
#include "ClientOperation.h"

#include "ipc/Assert.h"
#include "ipc/Error.h"
#include "base/Logger.h"
#include "base/VekError.h"

namespace progress {

ClientOperation::ClientOperation(const char* name) {
    QRT_ASSERT(name);
    try {
        block = ipc::SharedMemory<Operation>::open(name);
    } catch (const VekError<ipc::PlatformError>& e) {
        QRT_LOG_CAUGHT(e);
        owner = ipc::SharedMemory<Operation>::create(name);
        block = ipc::SharedMemory<Operation>::open(name);
    }
}

void ClientOperation::post(int32_t id) { post(Operation(id)); }

void ClientOperation::post(const Operation& op) { block->publish(op); }

}  // namespace progress
