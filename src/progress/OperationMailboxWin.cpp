/*
 * Runs a polling loop on the caller's thread and lets another thread end it. The two share
 * `sequence`, which is non-null while a loop is registered, and `stopping`, which is not reset, so
 * run() does nothing after a stop().
 */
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
        // Checked under the same lock that registers the sequence: a stop() either came first and
        // is seen here, or finds the sequence and ends it.
        if (stopping) return;
        sequence = own.get();
        conditional.notify(false);
    }
    // Withdrawn when the loop ends, also by an error, so that stop() never waits for ever.
    struct Withdrawal {
        OperationMailbox& mailbox;
        OperationSequence& sequence;
        ~Withdrawal() {
            try {
                sequence.stopTimer();
                mailbox.withdraw();
            } catch (const std::exception& e) {
                QRT_LOG_CAUGHT(e);
            } catch (...) {
                QRT_LOG_UNKNOWN_EXCEPTION();
            }
        }
    } withdrawal{*this, *own};
    // `withdrawal` is destroyed before `own`, so stop() cannot reach a sequence that is already
    // gone.
    own->runLoop();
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
