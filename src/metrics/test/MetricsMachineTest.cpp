// The product's own keys under HKLM, written into a stand-in key of the test's own.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "metrics/ProductValues.h"
#include "metrics/QrtMetrics.h"
#include "registry/RegKey.h"
#include "registry/test/RegistryTestRoot.h"
#include "system/test/LogTail.h"

namespace {

using ::testing::HasSubstr;

const char* const kProductKey = "SOFTWARE\\QuorSoft";
const char* const kMetricsKey = "Software\\QrtMetrics";

// One run's outcome and the counters it must give.
struct CounterStep {
    int exitCode;
    const char *machine, *attempts, *updates;
};

class Metrics : public ::testing::Test {
protected:
    static RegKey product() { return RegKey::open(RegKey::hklm(), kProductKey, RegKey::kWrite); }
    static RegKey metrics() { return RegKey::open(RegKey::hklm32(), kMetricsKey, RegKey::kWrite); }
    static bool hasValue(const RegKey& key, const char* name) {
        try {
            key.queryValue(name);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    // Runs the steps in turn on the machine as it is, then checks what a machine counted once, on
    // this build, with no attempts left, holds.
    static void expectCountedOnceAfter(std::initializer_list<CounterStep> steps) {
        for (const CounterStep& step : steps) {
            const UpdatedQrtMetrics updated = GetUpdatedQrtMetrics(step.exitCode);
            EXPECT_EQ(updated.result, 0);
            EXPECT_EQ(updated.machineCounted, step.machine) << step.exitCode;
            EXPECT_EQ(updated.installAttempts, step.attempts) << step.exitCode;
            EXPECT_EQ(updated.updateCount, step.updates) << step.exitCode;
        }
        EXPECT_EQ(metrics().queryDword("MachineCount"), 1u);
        EXPECT_EQ(metrics().queryString("QrtVersion"), "1.8.0_51-b16");
        EXPECT_EQ(metrics().queryDword("UpdateCount"), 0u);
        EXPECT_FALSE(hasValue(metrics(), "InstallAttempts"));
    }

    RegistryTestRoot root;
};

TEST_F(Metrics, TheStatusValuesAreReadThenCleared) {
    EXPECT_EQ(ClearMSIStatus(), 0) << "no key is nothing to clear";
    product().setDword("MSIStatusError", 1603);
    product().setDword("MSIStatusExtendedError", 2);
    DWORD error = 0, extended = 0;
    EXPECT_EQ(GetMSIStatus(&error, &extended), 0);
    EXPECT_EQ(error, 1603u);
    EXPECT_EQ(extended, 2u);
    EXPECT_EQ(ClearMSIStatus(), 0);
    EXPECT_FALSE(hasValue(product(), "MSIStatusError"));
    EXPECT_FALSE(hasValue(product(), "MSIStatusExtendedError"));
    EXPECT_EQ(ClearMSIStatus(), 0) << "values already gone count as cleared";
    error = extended = 7;
    LogTail log;
    EXPECT_EQ(GetMSIStatus(&error, &extended), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(error, 7u);
    EXPECT_THAT(log.text(), HasSubstr("Could not get MSIStatusError registry value."));
}

TEST_F(Metrics, InstallStatusIsWrittenReadAndClearedWithItsEmptyKey) {
    std::string status;
    EXPECT_FALSE(GetProductValue("InstallStatus", status));
    for (const char* value : {"reinstall", "decline"}) {
        ASSERT_TRUE(SetInstallStatus(value));
        ASSERT_TRUE(GetProductValue("InstallStatus", status));
        EXPECT_EQ(status, value);
    }
    ASSERT_TRUE(SetInstallStatus(nullptr));
    EXPECT_FALSE(GetProductValue("InstallStatus", status));
    EXPECT_FALSE(RegKey::exists(RegKey::hklm(), kProductKey)) << "nothing else was in the key";
    EXPECT_FALSE(SetInstallStatus(nullptr)) << "no key to open";

    product().setString("InstallStatus", "");
    EXPECT_FALSE(GetProductValue("InstallStatus", status)) << "an empty status is no status";
    product().setString("InstallerXmlURL", "https://example/options.xml");
    ASSERT_TRUE(SetInstallStatus(nullptr));
    EXPECT_TRUE(RegKey::exists(RegKey::hklm(), kProductKey)) << "a key with other values stays";
}

// A value too long for the read is there all the same: its reader must not take it for a
// missing one and fall back to a default of its own.
TEST_F(Metrics, AProductValueTooLongToReadIsToldFromAMissingOne) {
    const std::string longest(1023, 'u');  // 2048 bytes with its terminator
    const struct {
        const char* what;
        std::string value;  // "<none>": no value; "<binary>": 5000 bytes of REG_BINARY
        bool read;
        DWORD tooLongBytes;
    } cases[] = {
        {"missing", "<none>", false, 0},
        {"empty", "", false, 0},
        {"short", "https://example/options.xml", true, 0},
        {"as long as the read takes", longest, true, 0},
        {"one character more", longest + "u", false, 2050},
        {"far longer", std::string(5000, 'u'), false, 10002},
        {"text outside ASCII, two bytes a character", std::string(1024, 'u') + "\xE6\x96\x87", false, 2052},
        {"a long value of another type", "<binary>", false, 0},
    };
    for (const auto& c : cases) {
        RegDeleteValueW(product().handle(), L"InstallerXmlURL");
        if (c.value == "<binary>") product().setBinary("InstallerXmlURL", std::vector<uint8_t>(5000, 'u'));
        else if (c.value != "<none>") product().setString("InstallerXmlURL", c.value);
        std::string value = "left as it was";
        DWORD tooLongBytes = 7;
        EXPECT_EQ(GetProductValue("InstallerXmlURL", value, &tooLongBytes), c.read) << c.what;
        EXPECT_EQ(value, c.read ? c.value : std::string("left as it was")) << c.what;
        EXPECT_EQ(tooLongBytes, c.tooLongBytes) << c.what;
    }
}

TEST_F(Metrics, DeclinedStatusIsStoredWithoutItsTerminator) {
    SetInstallStatusDeclined();
    const RegKey::Value stored = product().queryValue("InstallStatus");
    EXPECT_EQ(stored.type, static_cast<DWORD>(REG_SZ));
    ASSERT_EQ(stored.data.size(), 7 * sizeof(wchar_t));
    EXPECT_EQ(std::memcmp(stored.data.data(), L"decline", stored.data.size()), 0);
    std::string status;
    ASSERT_TRUE(GetProductValue("InstallStatus", status));
    EXPECT_EQ(status, "decline");
}

TEST_F(Metrics, PolicyValuesAndTheSilentMarker) {
    std::string value;
    EXPECT_FALSE(GetPolicyValue("Country", value));
    ASSERT_TRUE(SetPolicyValue("DE", "Country"));
    ASSERT_TRUE(GetPolicyValue("Country", value));
    EXPECT_EQ(value, "DE");
    EXPECT_EQ(RegKey::open(RegKey::hklm(), "SOFTWARE\\QuorSoft\\Quor Update\\Policy").queryString("Country"), "DE");
    EXPECT_TRUE(SetPolicyValue(nullptr, "Country"));
    EXPECT_FALSE(GetPolicyValue("Country", value));
    EXPECT_TRUE(SetPolicyValue(nullptr, "Method")) << "deleting what is not there is fine";

    ASSERT_TRUE(SetSilentInstallMarker());
    EXPECT_TRUE(RegKey::exists(RegKey::hklm(), "SOFTWARE\\QuorSoft\\SilentInstall"));
    EXPECT_TRUE(RemoveSilentInstallMarker());
    EXPECT_FALSE(RegKey::exists(RegKey::hklm(), "SOFTWARE\\QuorSoft\\SilentInstall"));
    EXPECT_TRUE(RemoveSilentInstallMarker());
}

TEST_F(Metrics, CountersFollowTheOutcomeOfEachRun) {
    // A clean machine: two failures, a success, a repeated success, a failure that was never
    // tried, and a failure after a failure of another version.
    expectCountedOnceAfter({{1603, "ZZ", "1", "0"}, {1603, "ZZ", "2", "0"}, {0, "false", "3", "0"},
                                       {0, "true", "1", "0"}, {-128, "YY", "1", "0"}});

    metrics().setDword("InstallAttempts", 4);
    metrics().setString("NewQrtVersion", "1.8.0_45-b14");
    EXPECT_EQ(GetUpdatedQrtMetrics(1603).installAttempts, "1") << "another version's attempts restart the count";
    EXPECT_EQ(metrics().queryString("NewQrtVersion"), "1.8.0_51-b16");

    metrics().setString("QrtVersion", "1.8.0_45-b14");
    EXPECT_EQ(GetUpdatedQrtMetrics(0).updateCount, "1") << "a newer version counts as an update";
    EXPECT_FALSE(hasValue(metrics(), "NewQrtVersion"));
}

// The runtime is installed when Windows must restart to finish: the counters take it as the
// success it is, on a clean machine, after failed attempts and after an earlier success.
TEST_F(Metrics, ARestartRequiredInstallCountsAsASuccess) {
    expectCountedOnceAfter({{1603, "ZZ", "1", "0"}, {3010, "false", "2", "0"}, {3010, "true", "1", "0"}});
    EXPECT_FALSE(hasValue(metrics(), "NewQrtVersion"));

    metrics().setString("QrtVersion", "1.8.0_45-b14");
    EXPECT_EQ(GetUpdatedQrtMetrics(3010).updateCount, "1") << "a newer version counts as an update";
    EXPECT_EQ(metrics().queryString("QrtVersion"), "1.8.0_51-b16");
}

TEST_F(Metrics, DeployStatusSponsorCountAndRemoval) {
    EXPECT_EQ(GetDeployStatus("YY"), "YY");
    EXPECT_EQ(GetOfferedSponsorCount(), -1);
    metrics().setString("RegDeployStatus", "DS1");
    metrics().setDword("OfferedSPCnt", 3);
    EXPECT_EQ(GetDeployStatus("YY"), "DS1");
    EXPECT_EQ(GetOfferedSponsorCount(), 3);
    EXPECT_EQ(GetOfferedSponsorCount(), -1) << "read once";
    DWORD value = 0, size = sizeof(value);
    EXPECT_EQ(GetQrtMetrics(nullptr, "MachineCount", &value, &size), ERROR_FILE_NOT_FOUND);

    LogTail log;
    EXPECT_EQ(RemoveQrtMetrics(), 0);
    EXPECT_FALSE(RegKey::exists(RegKey::hklm32(), kMetricsKey));
    EXPECT_THAT(log.text(), HasSubstr("RemoveQrtMetrics() - QrtMetrics key successfully removed"));
    EXPECT_NE(RemoveQrtMetrics(), 0);
}

}  // namespace
