#pragma once

#include <memory>

#include "Operation.h"
#include "OperationSequence.h"
#include "ipc/Conditional.h"
#include "ipc/SharedMemory.h"

namespace progress {

// The owner's side of the operation mailbox: the named block and the consumer loop that turns the
// records posted into it, from this or any other process, into progress.
class OperationMailbox {
public:
    static const char* const kName;  // "VekOperationSequenceSharedMemory"

    explicit OperationMailbox(const char* name = kName, OperationSequenceBuilder builder = OperationSequenceBuilder());
    OperationMailbox(const OperationMailbox&) = delete;
    OperationMailbox& operator=(const OperationMailbox&) = delete;

    // The consumer loop, on the calling thread: polls the block and moves `updater` until the
    // sequence ends by itself (last chunk completed, abort posted) or stop() is called. Returns at
    // once after a stop().
    void run(ProgressUpdater* updater);
    // Ends a running loop and waits until it has ended, then clears the record in the block.
    void stop();
    // True while a loop runs.
    bool isRunning();

    ipc::SharedMemory<Operation>& getBlock() { return *block; }

private:
    void withdraw();

    std::unique_ptr<ipc::SharedMemory<Operation>> block;
    OperationSequenceBuilder builder;
    ipc::Conditional conditional;
    OperationSequence* sequence = nullptr;  // the running loop's sequence; guarded by `conditional`
    bool stopping = false;                  // guarded by `conditional`
};

}  // namespace progress
