/*
 * Checks the chunk table and the chunked progress without timers or threads. The progress tests
 * give a ChunkedProgress a Recorder as its updater, move it by positions, completions and jumps,
 * and then examine the texts gathered in `reports`. Comparing whole lists makes an extra, missing
 * or misplaced report fail just as a wrong number does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progress/ChunkTable.h"
#include "progress/ChunkedProgress.h"

namespace {

using progress::ChunkedProgress;
using progress::ChunkTable;

// Records what a chunked progress reports: positions, and "complete" for the end.
class Recorder : public progress::ProgressUpdater {
public:
    explicit Recorder(uint32_t range = 1000) : range(range) {}
    uint32_t getPosition() override { return position; }
    uint32_t getRange() override { return range; }
    void setPosition(uint32_t p) override {
        position = p;
        reports.push_back(std::to_string(p));
    }
    // Leaves `position` as it was, so the end shows only in `reports`.
    void complete() override { reports.push_back("complete"); }

    uint32_t range;
    uint32_t position = 0;
    std::vector<std::string> reports;
};

using Reports = std::vector<std::string>;

// Goes through set(), so a zero weight would add nothing and a repeated id would replace the
// earlier weight.
ChunkTable tableOf(std::initializer_list<progress::Chunk> chunks) {
    ChunkTable table;
    for (const auto& chunk : chunks) table.set(chunk.id, chunk.weight);
    return table;
}

TEST(ChunkTable, SetKeepsOrderReplacesAndRemoves) {
    ChunkTable table = tableOf({{1, 10}, {2, 20}, {3, 30}});
    table.set(2, 25);  // replaced in place
    table.set(1, 0);   // removed
    table.set(9, 0);   // nothing to remove, nothing added
    table.set(4, 40);  // appended
    std::vector<std::pair<int32_t, uint32_t>> seen;
    for (const auto& chunk : table.getChunks()) seen.emplace_back(chunk.id, chunk.weight);
    EXPECT_EQ(seen, (std::vector<std::pair<int32_t, uint32_t>>{{2, 25}, {3, 30}, {4, 40}}));
    // The table now holds 2, 3 and 4, so chunk 3 has moved from index 2 to 1.
    EXPECT_EQ(table.indexOf(3), 1);
    EXPECT_EQ(table.indexOf(1), -1);
    // The exception comes from the assertion at the top of set(), before the table is touched.
    EXPECT_THROW(table.set(0, 5), std::logic_error);
}

TEST(ChunkTable, InstallTable) {
    const ChunkTable table = ChunkTable::install();
    const uint32_t weights[] = {20000, 10000, 30000, 40000, 20000, 10000, 5000};
    ASSERT_EQ(table.getChunks().size(), 7u);
    uint32_t total = 0;
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(table.getChunks()[i].id, static_cast<int32_t>(i + 1));
        EXPECT_EQ(table.getChunks()[i].weight, weights[i]);
        total += table.getChunks()[i].weight;
    }
    // This sum is the divisor behind the install table's reports, such as the 37 and 148 below.
    EXPECT_EQ(total, 135000u);
}

TEST(ChunkedProgress, InstallTableStageTimesAndJumps) {
    Recorder bar;
    ChunkedProgress progress(ChunkTable::install(), &bar);
    EXPECT_TRUE(bar.reports.empty());  // nothing at construction
    EXPECT_EQ(progress.getCurrentChunkId(), 1);
    EXPECT_EQ(progress.getRange(), 20000u);

    progress.setPosition(5000);  // stage 1 ran 5 s: 5000 / 135000 * 1000 = 37.04
    EXPECT_EQ(bar.reports, Reports({"37"}));
    // Stage 1 counts with its whole 20000 although it only reached 5000, so the bar jumps.
    EXPECT_TRUE(progress.moveTo(2));  // stage 2 starts: 20000 / 135000 * 1000 = 148.1
    EXPECT_EQ(bar.reports, Reports({"37", "148"}));
    EXPECT_EQ(progress.getCurrentChunkId(), 2);
    EXPECT_EQ(progress.getPosition(), 0u);
    EXPECT_EQ(progress.getRange(), 10000u);
    progress.setPosition(2500);  // 22500 / 135000 * 1000 = 166.67
    EXPECT_EQ(bar.reports.back(), "167");
}

TEST(ChunkedProgress, RoundsHalfUp) {
    const struct {
        uint32_t position;
        const char* reported;
    } cases[] = {{999, "0"}, {1000, "1"}, {1001, "1"}};  // 1000 / 4000 * 2 = 0.5 rounds up
    // 999 / 4000 * 2 + 0.5 = 0.9995, which floor() takes to 0; 1001 gives 1.0005 and so 1.
    for (const auto& c : cases) {
        Recorder bar(2);
        ChunkedProgress progress(tableOf({{1, 2000}, {2, 2000}}), &bar);
        progress.setPosition(c.position);
        EXPECT_EQ(bar.reports, Reports({c.reported})) << c.position;
    }
}

TEST(ChunkedProgress, PositionAtWeightCompletesChunk) {
    Recorder bar(100);
    ChunkedProgress progress(tableOf({{1, 100}, {2, 300}}), &bar);
    progress.setPosition(40);
    progress.setPosition(40);  // the same position reports once
    progress.setPosition(500);  // past the weight: chunk 1 done, chunk 2 waits at 0
    // 40 / 400 * 100 = 10 and 100 / 400 * 100 = 25; the 400 beyond the weight is not carried into
    // chunk 2.
    EXPECT_EQ(bar.reports, Reports({"10", "25"}));
    EXPECT_EQ(progress.getCurrentChunkId(), 2);
    EXPECT_EQ(progress.getPosition(), 0u);
    // Overall 101 / 400 * 100 = 25.25, hence the second "25": equal rounded values are reported
    // again.
    progress.step();
    EXPECT_EQ(progress.getPosition(), 1u);
    progress.complete();  // the last chunk: complete(), not a position
    EXPECT_EQ(bar.reports, Reports({"10", "25", "25", "complete"}));
    EXPECT_EQ(progress.getCurrentChunkId(), 0);
    progress.setPosition(5);  // nothing is left to move
    progress.complete();
    EXPECT_FALSE(progress.moveTo(2));
    EXPECT_EQ(bar.reports.size(), 4u);
}

TEST(ChunkedProgress, MoveTo) {
    Recorder bar(100);
    ChunkedProgress progress(tableOf({{1, 100}, {2, 100}, {3, 100}, {4, 100}}), &bar);
    EXPECT_TRUE(progress.moveTo(1));  // already current: nothing reported
    EXPECT_TRUE(bar.reports.empty());
    // moveTo() looks for its target before completing anything, so chunk 1 stays current.
    EXPECT_FALSE(progress.moveTo(9));  // never in the table
    EXPECT_TRUE(progress.moveTo(3));   // chunks 1 and 2 reported whole, in order
    EXPECT_EQ(bar.reports, Reports({"25", "50"}));
    EXPECT_FALSE(progress.moveTo(2));  // completed already: no change, never backwards
    EXPECT_FALSE(progress.moveTo(1));
    EXPECT_EQ(progress.getCurrentChunkId(), 3);
    EXPECT_EQ(bar.reports.size(), 2u);
    EXPECT_TRUE(progress.moveTo(0));  // everything
    EXPECT_EQ(bar.reports, Reports({"25", "50", "75", "complete"}));
    EXPECT_EQ(progress.getCurrentChunkId(), 0);
}

TEST(ChunkedProgress, EmptyTableReportsNothing) {
    Recorder bar;
    ChunkedProgress progress(ChunkTable(), &bar);
    EXPECT_EQ(progress.getCurrentChunkId(), 0);
    progress.setPosition(10);
    // Without a chunk setPosition() returns at once, so the division by a total weight of 0 is not
    // reached.
    progress.step();
    progress.complete();
    // True although nothing is completed: 0 asks for an end that is already reached.
    EXPECT_TRUE(progress.moveTo(0));
    EXPECT_FALSE(progress.moveTo(1));
    EXPECT_TRUE(bar.reports.empty());
}

// Whatever order positions, completions and moves arrive in, the overall position never goes back.
TEST(ChunkedProgress, ReportsNeverGoBackwardsAcrossChunks) {
    Recorder bar;
    ChunkedProgress progress(ChunkTable::install(), &bar);
    // The last p is 28 * 700 = 19600, below the weight of 20000, so stage 1 is still current for
    // moveTo(1).
    for (uint32_t p = 0; p <= 20000; p += 700) progress.setPosition(p);
    progress.moveTo(1);
    progress.moveTo(3);
    progress.moveTo(2);
    // Stage 3 weighs 30000, so p = 30600 completes it; the loop ends there, as the next p would be
    // 31500.
    for (uint32_t p = 0; p <= 31000; p += 900) progress.setPosition(p);
    progress.moveTo(7);
    progress.complete();
    uint32_t last = 0;
    for (const std::string& report : bar.reports) {
        if (report == "complete") continue;
        const uint32_t value = static_cast<uint32_t>(std::stoul(report));
        // Equal values pass, since neighbouring positions may round to the same number.
        EXPECT_GE(value, last);
        last = value;
    }
    EXPECT_EQ(bar.reports.back(), "complete");
}

}  // namespace
