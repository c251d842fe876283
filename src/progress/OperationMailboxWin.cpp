#include "OperationMailbox.h"

#include <utility>

#include "base/Logger.h"

namespace progress {

const char* const OperationMailbox::kName = "VekOperationSequenceSharedMemory";

OperationMailbox::OperationMailbox(const char* name, OperationSequenceBuilder builder)
    : block(ipc::SharedMemory<Operation>::create(name)), builder(std::move(builder)) {}

void OperationMailbox::run(ProgressUpdater* updater) {
    std::unique_ptr<OperationSequence> own = builder.create(*block, updater);
    {
        ipc::Mutex::Lock lock(conditional);
        if (stopping) return;
        sequence = own.get();
        conditional.notify(false);
    }
    try {
        own->runLoop();
    } catch (...) {
        own->stopTimer();
        withdraw();
        throw;
    }
    withdraw();
}

void OperationMailbox::withdraw() {
    ipc::Mutex::Lock lock(conditional);
    sequence = nullptr;
    conditional.notify(false);
}

void OperationMailbox::stop() {
    {
        ipc::Mutex::Lock lock(conditional);
        stopping = true;
        if (sequence != nullptr) sequence->setDone();
        while (sequence != nullptr) conditional.wait(lock);
    }
    block->publish(Operation());
}

bool OperationMailbox::isRunning() {
    ipc::Mutex::Lock lock(conditional);
    return sequence != nullptr;
}

}  // namespace progress
