/*
 * Checks Config against an in-memory store whose reads and writes can be made to fail by name. The
 * tests prepare the store, call a getter or setter, and compare the result with the values and the
 * order of writes the store recorded, in some cases also with the log text. A constant random
 * source makes the fallback schedule predictable, so it can be compared exactly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "FakeStore.h"
#include "au/Config.h"
#include "system/test/LogTail.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// 100 % 7 is 2, 100 % 24 is 4 and 100 % 60 is 40; day 2 is bit 0x04 in both bytes, hence 0x0404
// below.
unsigned fixedRandom() { return 100; }  // day 2 and 2, hour 4, minute 40

const au::Schedule kRandomFromHundred{0x0404, 4, 40};

// A Config over a FakeStore that the test keeps looking at.
struct ConfigOnFake {
    // `config` takes ownership, so this pointer is valid only as long as `config` lives. It must
    // stay declared first: members are initialised in this order, and `config` is built from it.
    FakeStore* store = new FakeStore;
    au::Config config{std::unique_ptr<au::ValueStore>(store), &fixedRandom};
};

TEST(ConfigSchedule, StoredScheduleIsReturnedAsIs) {
    ConfigOnFake f;
    f.store->values = {{"Frequency", 0x0810}, {"UpdateSchedule", 13}, {"UpdateMin", 7}};
    // Starts as the opposite of the expected result, to prove that getSchedule sets it.
    bool ok = false;
    EXPECT_TRUE(f.config.getSchedule(ok) == (au::Schedule{0x0810, 13, 7}));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(f.store->writes.empty());
}

TEST(ConfigSchedule, AnUnreadableScheduleIsReplacedByARandomOneThatIsStored) {
    // Each value is made unreadable in turn, the last one after two successful reads, to show that
    // parts already read do not reach the result.
    for (const char* missing : {"Frequency", "UpdateSchedule", "UpdateMin"}) {
        ConfigOnFake f;
        f.store->values = {{"Frequency", 0x0810}, {"UpdateSchedule", 13}, {"UpdateMin", 7}};
        f.store->failReads = {missing};
        LogTail log;
        bool ok = false;
        EXPECT_TRUE(f.config.getSchedule(ok) == kRandomFromHundred) << missing;
        EXPECT_TRUE(ok) << missing;
        EXPECT_THAT(f.store->writes, ElementsAre("Frequency", "UpdateSchedule", "UpdateMin"));
        EXPECT_EQ(f.store->values["Frequency"], 0x0404u);
        EXPECT_EQ(f.store->values["UpdateSchedule"], 4u);
        EXPECT_EQ(f.store->values["UpdateMin"], 40u);
        EXPECT_THAT(log.text(), HasSubstr(std::string("getSchedule failed: ") + missing + " missing, rescheduling"));
    }
}

TEST(ConfigSchedule, OkTurnsFalseOnlyWhenTheFallbackCannotBeStored) {
    ConfigOnFake f;
    // The empty store already makes the read fail; then the second of the three writes throws, and
    // the random schedule must still be returned.
    f.store->failWrites = {"UpdateSchedule"};
    bool ok = true;
    EXPECT_TRUE(f.config.getSchedule(ok) == kRandomFromHundred);
    EXPECT_FALSE(ok);
}

TEST(ConfigSchedule, SetScheduleWritesFrequencyHourMinuteInOrderAndThrowsOnFailure) {
    ConfigOnFake f;
    f.config.setSchedule({0x0101, 23, 59});
    EXPECT_THAT(f.store->writes, ElementsAre("Frequency", "UpdateSchedule", "UpdateMin"));
    // The first two writes still succeed here; the failure of the third must reach the caller.
    f.store->failWrites = {"UpdateMin"};
    EXPECT_THROW(f.config.setSchedule({1, 2, 3}), std::runtime_error);
}

TEST(ConfigNotifyType, ExactlyOneFlagDecidesAnythingElseIsResetToDownload) {
    // The rows with 7 and 2 show that a nonzero flag counts as set. 3 and 9 differ as numbers but
    // are both set, so they are reset like 1 and 1.
    const struct {
        uint32_t download, install;
        int expected;
        bool rewritten;
    } cases[] = {
        {1, 0, 0, false}, {0, 1, 1, false}, {7, 0, 0, false}, {0, 2, 1, false},
        {0, 0, 0, true},  {1, 1, 0, true},  {3, 9, 0, true},
    };
    for (const auto& c : cases) {
        ConfigOnFake f;
        f.store->values = {{"NotifyDownload", c.download}, {"NotifyInstall", c.install}};
        LogTail log;
        EXPECT_EQ(f.config.getNotifyType(), c.expected) << c.download << "," << c.install;
        // A recorded write shows that the reset ran; consistent flags must be left as they are,
        // even a 7.
        EXPECT_EQ(!f.store->writes.empty(), c.rewritten) << c.download << "," << c.install;
        if (c.rewritten) {
            EXPECT_EQ(f.store->values["NotifyDownload"], 1u);
            EXPECT_EQ(f.store->values["NotifyInstall"], 0u);
            EXPECT_THAT(log.text(), HasSubstr("getNotifyType failed: "));
            EXPECT_THAT(log.text(), HasSubstr("inconsistent data, reset to default"));
        }
    }
}

TEST(ConfigNotifyType, MissingValuesFallBackEvenWhenTheResetFails) {
    ConfigOnFake f;
    // Nothing is stored yet, so the read fails, and the reset throws at its first write; the
    // default must come back all the same. Once writing works again, the second call stores it.
    f.store->failWrites = {"NotifyDownload"};
    EXPECT_EQ(f.config.getNotifyType(), 0);
    f.store->failWrites.clear();
    EXPECT_EQ(f.config.getNotifyType(), 0);
    EXPECT_EQ(f.store->values["NotifyDownload"], 1u);
    EXPECT_EQ(f.store->values["NotifyInstall"], 0u);
}

TEST(ConfigNotifyType, SetWritesBothFlagsAndRejectsUnknownTypes) {
    ConfigOnFake f;
    f.config.setNotifyType(1);
    EXPECT_EQ(f.store->values["NotifyDownload"], 0u);
    EXPECT_EQ(f.store->values["NotifyInstall"], 1u);
    EXPECT_EQ(f.config.getNotifyType(), 1);
    // Forgets the writes of the valid call, so that the empty list at the end proves the rejected
    // types wrote nothing.
    f.store->writes.clear();
    for (const int type : {2, -1}) {
        LogTail log;
        try {
            f.config.setNotifyType(type);
            ADD_FAILURE() << type;
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr("unknown notifyType"));
        }
        EXPECT_THAT(log.text(), HasSubstr("setNotifyType: unknown value: " + std::to_string(type)));
    }
    EXPECT_TRUE(f.store->writes.empty());
}

}  // namespace
