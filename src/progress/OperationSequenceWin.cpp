/*
 * Polls the mailbox and turns its records into moves of the chunked progress. runLoop() reads a
 * record, consume() filters it, and process() either finds nothing new or stops the timer, moves
 * to the record's chunk and then completes it, ends the sequence or starts a timer for it. The
 * timer moves the same progress without a lock, so stopTimer() has to come before a change made
 * here.
 */
#include "OperationSequence.h"

#include <windows.h>

#include "ipc/Assert.h"
#include "base/Logger.h"

namespace progress {

OperationSequence::OperationSequence(uint32_t timerPeriodMs, uint32_t pollPeriodMs,
                                     ipc::SharedMemory<Operation>& mailbox, const ChunkTable& table,
                                     ProgressUpdater* updater)
    : timerPeriod(timerPeriodMs),
      pollPeriod(pollPeriodMs),
      mailbox(mailbox),
      table(table),
      progress(new ChunkedProgress(table, updater)) {}

OperationSequence::~OperationSequence() { currentTimer.reset(); }

void OperationSequence::stopTimer() {
    currentTimer.reset();
    timerId = 0;
}

void OperationSequence::completeCurrent() {
    QRT_ASSERT(!currentTimer.get());
    progress->complete();
    if (progress->getCurrentChunkId() == 0) done = true;
}

bool OperationSequence::isStale(int32_t id) const {
    const int index = table.indexOf(id);
    if (index < 0) return true;
    // With no chunk running, only ids outside the table are stale; moveTo() then refuses the
    // chunks already completed.
    return timerId != 0 && index < table.indexOf(timerId);
}

void OperationSequence::process(const Operation& op) {
    QRT_ASSERT(op.getState() != Operation::Invalid);
    QRT_ASSERT(op.getId());
    const int32_t id = op.getId();
    if (id == timerId) {
        switch (op.getState()) {
            case Operation::Completed:
                stopTimer();
                // The timer may have completed this chunk already; completing the current one
                // would then skip a chunk that has not run.
                if (progress->getCurrentChunkId() != 0 && progress->getCurrentChunkId() == id) completeCurrent();
                return;
            case Operation::Aborted:
                stopTimer();
                done = true;
                return;
            default:
                if (currentTimer) return;  // the same start, read again
                break;
        }
    }
    if (isStale(id)) return;
    stopTimer();
    // A completion read again ends here: its chunk is no longer among the remaining ones, so the
    // next chunk is not completed by mistake.
    if (!progress->moveTo(id)) return;
    switch (op.getState()) {
        case Operation::Completed:
            completeCurrent();
            break;
        case Operation::Aborted:
            done = true;
            break;
        default:
            QRT_ASSERT(progress->getCurrentChunkId());
            timerId = progress->getCurrentChunkId();
            // The runnable notes the current chunk, so it is made after moveTo(). Replacing the
            // old one requires that stopTimer() has ended the timer using it.
            runnable.reset(new ProgressUpdaterRunnable(*progress));
            currentTimer.reset(new ipc::Timer(runnable.get(), timerPeriod));
            break;
    }
}

void OperationSequence::consume(const Operation& op) {
    if (op.getId() == 0 && op.getState() == Operation::Invalid) return;
    if (op.isWellFormed()) {
        process(op);
    } else if (op != lastIgnored) {
        // Just the latest refused record is remembered, so two different bad records posted in
        // turn are logged each time.
        lastIgnored = op;
        QRT_LOG_WARNING("Ignoring mailbox record with id " << op.getId() << " and state "
                                                           << static_cast<int32_t>(op.getState()));
    }
}

void OperationSequence::runLoop() {
    while (!done) {
        consume(mailbox.read());
        Sleep(pollPeriod);
    }
    stopTimer();
}

std::unique_ptr<OperationSequence> OperationSequenceBuilder::create(ipc::SharedMemory<Operation>& mailbox,
                                                                    ProgressUpdater* updater) const {
    return std::unique_ptr<OperationSequence>(
        new OperationSequence(timerPeriodMs, pollPeriodMs, mailbox, table, updater));
}

}  // namespace progress
