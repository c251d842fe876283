#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>

#include "RecordingUpdater.h"
#include "progress/OperationSequence.h"
#include "ipc/test/ThreadTestUtil.h"

namespace {

using progress::ChunkTable;
using progress::Operation;
using progress::OperationSequence;
using progress::OperationSequenceBuilder;
using ipctest::eventually;
using progresstest::RecordingUpdater;

class OperationSequenceTest : public ::testing::Test {
protected:
    static constexpr uint32_t kPeriodMs = 10;

    // A sequence over `table` with short periods; process() is called directly.
    void make(const ChunkTable& table) {
        builder.timerPeriodMs = 10;
        builder.pollPeriodMs = kPeriodMs;
        builder.table = table;
        sequence = builder.create(*mailbox, &bar);
    }
    static ChunkTable longChunks(int count) {
        ChunkTable table;
        for (int id = 1; id <= count; ++id) table.set(id, 60000);  // a minute: never runs out during a test
        return table;
    }
    // Returns once a timer of the sequence's period has had several calls: long enough for a
    // running chunk timer to have moved the bar, on a machine of any speed.
    static void letTimerCallsPass() { ipctest::letTimerCallsPass(kPeriodMs, 5); }
    Operation op(int32_t id, Operation::State state = Operation::Started) { return Operation(id, state); }
    int32_t current() { return sequence->getProgress().getCurrentChunkId(); }

    std::unique_ptr<ipc::SharedMemory<Operation>> mailbox = ipc::SharedMemory<Operation>::create();
    OperationSequenceBuilder builder;
    RecordingUpdater bar;
    std::unique_ptr<OperationSequence> sequence;
};

TEST_F(OperationSequenceTest, LaterStartJumpsToTheEndOfTheRunningStage) {
    make(ChunkTable::install());
    sequence->process(op(1));
    ASSERT_TRUE(eventually([&] { return bar.last() >= 1; }));  // the timer moves stage 1
    sequence->process(op(1));                                  // read again: changes nothing
    const size_t before = bar.snapshot().size();
    sequence->process(op(2));
    // The jump is reported at once; stage 2's own timer may already have reported after it.
    const std::vector<uint32_t> reports = bar.snapshot();
    ASSERT_GT(reports.size(), before);
    EXPECT_EQ(reports[before], 148u);  // 20000 / 135000 * 1000
    EXPECT_EQ(current(), 2);
    ASSERT_TRUE(eventually([&] { return bar.last() > 148; }));  // stage 2 runs at once
    EXPECT_TRUE(bar.neverWentBack());
    EXPECT_FALSE(sequence->isDone());
}

TEST_F(OperationSequenceTest, StartOfALaterStageCompletesTheEarlierOnes) {
    make(ChunkTable::install());
    sequence->process(op(3));
    const std::vector<uint32_t> reports = bar.snapshot();
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports[0], 148u);  // stage 1 whole
    EXPECT_EQ(reports[1], 222u);  // stages 1 and 2: 30000 / 135000 * 1000 = 222.2
    EXPECT_EQ(current(), 3);
}

TEST_F(OperationSequenceTest, StageRunsOutAndWaitsForTheNextStart) {
    ChunkTable table;
    table.set(1, 150);
    table.set(2, 150);
    make(table);
    sequence->process(op(1));
    ASSERT_TRUE(eventually([&] { return current() == 2; }));  // completed by its own timer
    EXPECT_EQ(bar.last(), 500u);
    letTimerCallsPass();
    EXPECT_EQ(bar.last(), 500u);  // stage 2 does not move before its start
    sequence->process(op(1));     // the old start, still in the mailbox
    EXPECT_EQ(bar.last(), 500u);
    EXPECT_FALSE(sequence->isDone());
}

// The package engine reports some stages again later: such a start must not stop the running stage,
// restart it or move the bar back.
TEST_F(OperationSequenceTest, RepeatedAndLateStartsNeverMoveBackOrStall) {
    make(longChunks(3));
    sequence->process(op(1));
    sequence->process(op(2));
    ASSERT_TRUE(eventually([&] { return bar.last() > 333; }));
    sequence->process(op(1));  // late: stage 1 is long done
    const uint32_t before = bar.last();
    ASSERT_TRUE(eventually([&] { return bar.last() > before; })) << "the running stage stalled";
    sequence->process(op(2));  // repeated start of the running stage: no restart
    sequence->process(op(1, Operation::Completed));
    sequence->process(op(1, Operation::Aborted));  // for a finished stage: ignored
    sequence->process(op(42));                      // no such stage
    const uint32_t later = bar.last();
    ASSERT_TRUE(eventually([&] { return bar.last() > later; }));
    EXPECT_FALSE(sequence->isDone());
    EXPECT_EQ(current(), 2);
    EXPECT_TRUE(bar.neverWentBack());
}

TEST_F(OperationSequenceTest, CompletionOfTheLastStageEndsTheSequence) {
    make(longChunks(3));
    sequence->process(op(3));
    sequence->process(op(3, Operation::Completed));
    EXPECT_TRUE(bar.completed());
    EXPECT_TRUE(sequence->isDone());
    EXPECT_EQ(current(), 0);
    const size_t reports = bar.snapshot().size();
    sequence->process(op(3, Operation::Completed));  // read again
    sequence->process(op(3));
    EXPECT_EQ(bar.snapshot().size(), reports);
}

TEST_F(OperationSequenceTest, CompletionOfAnEarlierStageDoesNotEnd) {
    make(longChunks(3));
    sequence->process(op(1));
    sequence->process(op(1, Operation::Completed));
    EXPECT_EQ(bar.last(), 333u);
    EXPECT_EQ(current(), 2);
    EXPECT_FALSE(sequence->isDone());
    const size_t reports = bar.snapshot().size();
    letTimerCallsPass();  // no timer runs for stage 2 yet
    EXPECT_EQ(bar.snapshot().size(), reports);
}

TEST_F(OperationSequenceTest, AbortOfAPendingStageCompletesTheEarlierOnesAndEnds) {
    make(longChunks(4));
    sequence->process(op(1));
    sequence->process(op(3, Operation::Aborted));
    EXPECT_EQ(bar.last(), 500u);
    EXPECT_TRUE(sequence->isDone());
    EXPECT_EQ(current(), 3);
}

TEST_F(OperationSequenceTest, AbortOfTheRunningStageLeavesTheBarWhereItIs) {
    make(longChunks(2));
    sequence->process(op(1));
    ASSERT_TRUE(eventually([&] { return bar.last() >= 1; }));
    sequence->process(op(1, Operation::Aborted));
    const size_t reports = bar.snapshot().size();
    letTimerCallsPass();
    EXPECT_EQ(bar.snapshot().size(), reports);
    EXPECT_TRUE(sequence->isDone());
}

TEST_F(OperationSequenceTest, RecordsNoPosterWritesAreIgnored) {
    make(longChunks(2));
    struct Raw {
        int32_t id, state;
    };
    const Raw records[] = {{0, 0}, {0, 1}, {0, 3}, {2, 0}, {2, 4}, {1, -1}};
    for (const Raw& raw : records) {
        Operation record;
        std::memcpy(static_cast<void*>(&record), &raw, sizeof(record));
        sequence->consume(record);
        sequence->consume(record);
    }
    EXPECT_TRUE(bar.snapshot().empty());
    EXPECT_FALSE(sequence->isDone());
    EXPECT_EQ(current(), 1);
    EXPECT_THROW(sequence->process(Operation()), std::logic_error);  // a programming error
}

}  // namespace
