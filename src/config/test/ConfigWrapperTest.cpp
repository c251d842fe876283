/*
 * Checks the wrapper over the settings library with one small text that each test loads afresh: a
 * text value, a bare key and a number. The tests read, look up and remove keys through the wrapper
 * and expect the library's own error code for absent ones. The last test loads the same text into
 * a bare library context and compares the two key by key.
 */
#include <gtest/gtest.h>

#include "config/ConfigWrapper.h"
#include "settings/Exception.h"

namespace {

// Without a validator or mappers every value is text; "FLAG" is kept without a value.
struct ConfigWrapperTest : ::testing::Test {
    // The flag is set before the load because the text holds the bare line "FLAG". A failed load
    // is recorded by the EXPECT, but the test body still runs.
    ConfigWrapperTest() : wrapper(api(), nullptr, nullptr) {
        wrapper.allowKeysWithoutValue = true;
        EXPECT_EQ(wrapper.loadText("NAME=text\nFLAG\nNUMBER=12\n"), 0);
    }
    // The function table is filled once, on first use, and then shared by every fixture and by the
    // raw context, so both sides of the comparison call the same library entries.
    static const settings_api& api() {
        static settings_api table = [] {
            settings_api made{};
            initSettingsApi(&made);
            return made;
        }();
        return table;
    }
    ConfigWrapper wrapper;
};

TEST_F(ConfigWrapperTest, AbsentKeysAreNotPresentForEveryOperation) {
    std::string text;
    bool flag = false;
    int32_t number = 0;
    EXPECT_FALSE(wrapper.contains("MISSING"));
    EXPECT_FALSE(wrapper.contains("name"));  // keys are exact
    EXPECT_FALSE(wrapper.has("MISSING"));
    EXPECT_EQ(wrapper.readString("MISSING", text), settings::kInvalidKey);
    EXPECT_EQ(wrapper.readBool("MISSING", flag), settings::kInvalidKey);
    EXPECT_EQ(wrapper.readInt("MISSING", number), settings::kInvalidKey);
    EXPECT_EQ(wrapper.removeKey("MISSING"), settings::kInvalidKey);
}

TEST_F(ConfigWrapperTest, PresentKeysAreReadAndRemoved) {
    std::string text;
    bool flag = false;
    int32_t number = 0;
    EXPECT_TRUE(wrapper.contains("FLAG"));
    EXPECT_TRUE(wrapper.has("FLAG"));  // a key without value reads as an enabled flag
    EXPECT_EQ(wrapper.readBool("FLAG", flag), 0);
    EXPECT_TRUE(flag);
    EXPECT_EQ(wrapper.readString("NAME", text), 0);
    EXPECT_EQ(text, "text");
    EXPECT_EQ(wrapper.readInt("NUMBER", number), 0);
    EXPECT_EQ(number, 12);
    EXPECT_EQ(wrapper.removeKey("NAME"), 0);
    EXPECT_FALSE(wrapper.contains("NAME"));
    EXPECT_EQ(wrapper.readString("NAME", text), settings::kInvalidKey);
}

// The wrapper answers some reads without asking the library: its answers must be the library's.
TEST_F(ConfigWrapperTest, ReadsGiveWhatTheLibraryGives) {
    settings_impl::Context* raw = api().createContext();
    ASSERT_EQ(api().loadText(raw, "NAME=text\nFLAG\nNUMBER=12\n", nullptr, nullptr, 1, 1), 0);
    for (const char* key : {"NAME", "FLAG", "NUMBER", "MISSING"}) {
        // For strings just the return codes are compared, for flags and numbers the values too.
        // Both sides start from false or 0, so for "MISSING" a side that alone wrote a value other
        // than that on failure would show up.
        std::string text;
        const char* rawText = nullptr;
        EXPECT_EQ(wrapper.readString(key, text), api().readString(raw, key, &rawText)) << key;
        bool flag = false;
        int rawFlag = 0;
        EXPECT_EQ(wrapper.readBool(key, flag), api().readBool(raw, key, &rawFlag)) << key;
        EXPECT_EQ(flag, rawFlag != 0) << key;
        int32_t number = 0;
        int32_t rawNumber = 0;
        EXPECT_EQ(wrapper.readInt(key, number), api().readInt(raw, key, &rawNumber)) << key;
        EXPECT_EQ(number, rawNumber) << key;
    }
    api().destroyContext(raw);
}

}  // namespace
