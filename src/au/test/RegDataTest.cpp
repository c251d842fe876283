// Protected and plain policy values on the test's own keys below HKCU, removed afterwards.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include "au/Config.h"
#include "au/DataProtection.h"
#include "au/RegData.h"
#include "base/Tstrings.h"
#include "system/test/LogTail.h"

namespace {

using ::testing::HasSubstr;

// Gives each test its own three locations below HKCU, so that the component's real keys are not
// involved. The random number at the end of the base path keeps runs apart, and TearDown deletes
// the tree under it.
class RegDataOnTestKeys : public ::testing::Test {
protected:
    RegDataOnTestKeys() : base_("SOFTWARE\\QrtTests\\au-" + std::to_string(std::random_device{}())) {}
    void TearDown() override {
        RegDeleteTreeW(HKEY_CURRENT_USER, tstrings::toUtf16(base_).c_str());
        // RegDeleteKeyW fails on a key that has subkeys, so the shared parent survives as long as
        // another run has its own key there. The result is ignored for that reason.
        RegDeleteKeyW(HKEY_CURRENT_USER, L"SOFTWARE\\QrtTests");  // only once no other run uses it
    }

    // In the order of RegLocation: policy key, check subkey, user key. The two that stand for
    // machine keys lie under HKCU as well.
    au::RegData::Locations locations() const {
        return {au::RegData::Location{&RegKey::hkcu32(), base_ + "\\Policy"},
                au::RegData::Location{&RegKey::hkcu32(), base_ + "\\Policy\\qucheck"},
                au::RegData::Location{&RegKey::hkcu32(), base_ + "\\User"}};
    }
    // Direct access past RegData, used both to plant values and to examine what RegData wrote.
    RegKey key(const std::string& sub) const { return RegKey::open(RegKey::hkcu32(), base_ + "\\" + sub, RegKey::kWrite); }

    std::string base_;
};

TEST_F(RegDataOnTestKeys, NewFormatProtectsScheduleValuesForTheMachineAsBase64Text) {
    {
        // The inner block ends the writer's life, and with it its open keys, before the values are
        // examined.
        au::RegData data(true, locations());
        data.setValue(au::kFrequency, 0x0810);
        data.setValue(au::kNotifyInstall, 1);
    }
    const RegKey qucheck = key("Policy\\qucheck");
    const RegKey::Value frequency = qucheck.queryValue("Frequency");
    EXPECT_EQ(frequency.type, static_cast<DWORD>(REG_SZ));
    // Undoes the two layers by hand in the order readValue uses, Base64 first and then the
    // protection; 0x0810 appears as little-endian bytes.
    const au::Bytes plain = au::unprotectData(au::base64ToBinary(qucheck.queryString("Frequency")));
    EXPECT_EQ(plain, (au::Bytes{0x10, 0x08, 0, 0}));
    EXPECT_EQ(qucheck.queryDword("NotifyInstall"), 1u);

    // A second object shares no cached keys with the writer.
    au::RegData reader(true, locations());
    EXPECT_EQ(reader.getValue(au::kFrequency), 0x0810u);
    EXPECT_EQ(reader.getValue(au::kNotifyInstall), 1u);
}

TEST_F(RegDataOnTestKeys, OldFormatKeepsPlainDwordsInThePolicyKeyItself) {
    key("Policy").setDword("Frequency", 0x0102);
    au::RegData data(false, locations());
    // kFrequency itself names the subkey and machine protection; the old format turns that into a
    // plain DWORD in the policy key. The last check shows that the subkey was not even created.
    EXPECT_EQ(data.getValue(au::kFrequency), 0x0102u);
    data.setValue(au::kUpdateMin, 45);
    EXPECT_EQ(key("Policy").queryDword("UpdateMin"), 45u);
    EXPECT_FALSE(RegKey::exists(RegKey::hkcu32(), base_ + "\\Policy\\qucheck"));
}

TEST_F(RegDataOnTestKeys, UserProtectionIsBinaryInEitherFormat) {
    // Resolving for the old format replaces only location 1 and protection 2, so this spec means
    // the same in both formats.
    const au::RegValueSpec spec{au::kUserPolicy, "Secret", au::kUserProtected};
    for (const bool newFormat : {false, true}) {
        au::RegData data(newFormat, locations());
        data.setValue(spec, 0xDEADBEEF);
        EXPECT_EQ(key("User").queryValue("Secret").type, static_cast<DWORD>(REG_BINARY));
        EXPECT_EQ(data.getValue(spec), 0xDEADBEEFu);
    }
}

TEST_F(RegDataOnTestKeys, CorruptValuesFailWithTheirReasonAndAreLogged) {
    const RegKey qucheck = key("Policy\\qucheck");
    // Each value breaks at a different stage: Frequency in the Base64 decoding, UpdateSchedule in
    // the size check because it decrypts to three bytes, and UpdateMin in the decryption, since
    // its Base64 is valid but the eight bytes inside are not protected data.
    qucheck.setString("Frequency", "%%% not base64 %%%");
    qucheck.setString("UpdateSchedule", au::binaryToBase64(au::protectData({1, 2, 3}, true)));
    qucheck.setString("UpdateMin", au::binaryToBase64({9, 9, 9, 9, 9, 9, 9, 9}));
    qucheck.setDword("NotifyDownload", 1);
    // In the last three rows NotifyInstall was never written, the user key was never created, and
    // location 7 is rejected before a key is looked up.
    const struct {
        au::RegValueSpec spec;
        const char* reason;
    } cases[] = {
        {au::kFrequency, "string2binary (phase1) failed, sysError="},
        {au::kUpdateSchedule, "decrypted data has wrong size"},
        {au::kUpdateMin, "decryption failed, sysError="},
        {au::kNotifyInstall, "NotifyInstall (query dword value) error"},
        {{au::kUserPolicy, "NotifyDownload", au::kPlain}, "(open key) error"},
        {{7, "Frequency", au::kPlain}, "unknown reg location"},
    };
    // One object serves all the cases, so a failed read must not disturb the next one.
    au::RegData data(true, locations());
    for (const auto& c : cases) {
        LogTail log;
        try {
            data.getValue(c.spec);
            ADD_FAILURE() << c.spec.name;
        } catch (const std::exception& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.reason));
        }
        EXPECT_THAT(log.text(), HasSubstr(std::string("getValue(DWORD) failed: ")));
        EXPECT_THAT(log.text(), HasSubstr(c.reason));
    }
}

TEST_F(RegDataOnTestKeys, ConfigReplacesAScheduleThatIsNotBase64AndStoresTheNewOne) {
    // Frequency is read first, so its failure is enough: the absent hour and minute are never
    // asked for.
    key("Policy\\qucheck").setString("Frequency", "not base64!");
    au::Config config(std::make_unique<au::RegData>(true, locations()));
    LogTail log;
    bool ok = false;
    const au::Schedule schedule = config.getSchedule(ok);
    EXPECT_TRUE(ok);
    // The real random source is at work here, so only the ranges can be checked.
    EXPECT_LT(schedule.hour, 24);
    EXPECT_LT(schedule.minute, 60);
    EXPECT_THAT(log.text(), HasSubstr("getSchedule failed: "));
    EXPECT_THAT(log.text(), HasSubstr(", rescheduling"));
    bool stillOk = false;
    // A fresh Config on a fresh RegData reads the schedule again; equality shows that the random
    // one was stored and not drawn anew.
    EXPECT_TRUE(au::Config(std::make_unique<au::RegData>(true, locations())).getSchedule(stillOk) == schedule);
}

}  // namespace
