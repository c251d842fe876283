/*
 * Tests shared memory blocks that hold one Record: their first contents, sharing by name,
 * snapshots, lifetime and generated names. Names chosen by the tests contain a fresh GUID, so that
 * a block of another test or of a parallel run is not opened by mistake.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <set>

#include "base/VekError.h"
#include "ipc/Error.h"
#include "ipc/SharedMemory.h"

namespace {

struct Record {
    int32_t a;
    int32_t b;
};

using Block = ipc::SharedMemory<Record>;

std::string uniqueName(const char* what) { return std::string("qrt-ipc-test-") + what + "-" + ipc::SharedMemoryUnsafe::createGuid(); }

TEST(SharedMemory, NewBlockReadsAsZeros) {
    std::unique_ptr<Block> block = Block::create(uniqueName("zero").c_str());
    const Record record = block->read();
    EXPECT_EQ(record.a, 0);
    EXPECT_EQ(record.b, 0);
}

TEST(SharedMemory, TwoHandlesOfOneNameShareTheRecord) {
    const std::string name = uniqueName("twice");
    std::unique_ptr<Block> first = Block::create(name.c_str());
    std::unique_ptr<Block> second = Block::create(name.c_str());  // yields the existing block
    std::unique_ptr<Block> opened = Block::open(name.c_str());
    {
        Block::Snapshot snapshot(*first);
        snapshot.buffer = Record{7, -3};
        // Setting `buffer` changes only the snapshot's copy; write() is what carries 7 and -3 to
        // the block that the other two handles read.
        snapshot.write(&snapshot.buffer);
        snapshot.flush();
    }
    EXPECT_EQ(second->read().a, 7);
    EXPECT_EQ(opened->read().b, -3);
}

TEST(SharedMemory, SnapshotWithoutWriteChangesNothing) {
    std::unique_ptr<Block> block = Block::create(uniqueName("nowrite").c_str());
    block->publish(Record{1, 2});
    {
        Block::Snapshot snapshot(*block);
        EXPECT_EQ(snapshot.buffer.a, 1);
        // Stays in the snapshot's copy, since it ends without write(): the block still reads 1.
        snapshot.buffer.a = 99;
    }
    EXPECT_EQ(block->read().a, 1);
}

TEST(SharedMemory, OpeningAnUnknownNameFails) {
    EXPECT_THROW(Block::open(uniqueName("missing").c_str()), VekError<ipc::PlatformError>);
}

TEST(SharedMemory, BlockGoesWithItsLastHandle) {
    const std::string name = uniqueName("gone");
    // Drops the only handle at once, so nothing keeps the block alive for the open that follows.
    Block::create(name.c_str()).reset();
    EXPECT_THROW(Block::open(name.c_str()), VekError<ipc::PlatformError>);
}

TEST(SharedMemory, UnnamedBlocksGetNewGuidNames) {
    const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    std::set<std::string> names;
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<Block> block = Block::create();
        EXPECT_TRUE(std::regex_match(block->getName(), guid)) << block->getName();
        names.insert(block->getName());
    }
    // The set drops duplicates, so a size of 3 means that all three names differ.
    EXPECT_EQ(names.size(), 3u);
}

}  // namespace
