/*
 * Exercises configurations in memory, from typed reading through merging, removal and comparison
 * to their text form. The inputs come either from parsed text or from typedConfig(), which builds
 * the values directly and so reaches types that plain text parsing without a validator is not used
 * for here. Two distinctions run through the tests: an absent key differs from a key without
 * value, and a key without value differs from one with empty text. Merging and removal return new
 * configurations and leave their inputs as they were.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "ConfigFixtures.h"
#include "settings/ConfigFileWriter.h"
#include "settings/ConfigOperations.h"
#include "settings/ExceptionCode.h"
#include "settings/PlainTextEntrySerializer.h"

namespace {

using namespace settings_impl;
using settings_test::parseConfig;
using ::testing::ElementsAre;

// Holds one key for each kind of value that the reading tests need. BARE maps to a null pointer,
// which is how a key without value is stored.
Config typedConfig() {
    const std::string disable = "Disable";
    Config::Entries entries;
    entries["ENUM"] = ConfigValue::fromInt(0, &disable);
    entries["TEXT"] = ConfigValue::fromText(kTextValue, "0x10");
    entries["PATH"] = ConfigValue::fromText(kPathTextValue, "C:\\Q");
    entries["FLAG"] = ConfigValue::fromText(kBoolValue, "yes");
    entries["REAL"] = ConfigValue::fromText(kDoubleValue, "2.5");
    entries["BARE"] = nullptr;
    return Config(std::move(entries));
}

TEST(Config, ReadsEachTypeWhereItCan) {
    const Config config = typedConfig();
    EXPECT_EQ(config.getInt("ENUM"), 0);
    EXPECT_EQ(config.getString("ENUM"), "Disable");
    EXPECT_STREQ(config.getCString("ENUM"), "Disable");
    // An enumerated value can be read as its integer or its text, but its 0 is not taken for
    // false.
    EXPECT_THROW(config.getBool("ENUM"), NoValueError);

    // The integer conversion understands the hexadecimal prefix, so "0x10" gives 16.
    EXPECT_EQ(config.getInt("TEXT"), 16);
    EXPECT_TRUE(config.getBool("TEXT"));
    EXPECT_DOUBLE_EQ(config.getDouble("TEXT"), 0.0);  // the real conversion stops at the 'x'

    EXPECT_THROW(config.getInt("PATH"), NoValueError);
    EXPECT_EQ(config.getType("PATH"), kPathTextValue);
    EXPECT_TRUE(config.getBool("FLAG"));
    EXPECT_THROW(config.getInt("FLAG"), NoValueError);
    EXPECT_DOUBLE_EQ(config.getDouble("REAL"), 2.5);
    EXPECT_THROW(config.getInt("REAL"), NoValueError);
}

TEST(Config, AbsentKeysAndKeysWithoutValue) {
    const Config config = typedConfig();
    EXPECT_FALSE(config.hasValue("BARE"));
    EXPECT_TRUE(config.hasValue("TEXT"));
    EXPECT_THROW(config.hasValue("NONE"), MissingKeyError);
    // The unary plus turns each lambda into a plain function pointer. Without it every lambda has
    // its own type and the braced list could not be deduced.
    for (auto read : {+[](const Config& c, const char* k) { c.getType(k); },
                      +[](const Config& c, const char* k) { c.getCString(k); },
                      +[](const Config& c, const char* k) { c.getInt(k); },
                      +[](const Config& c, const char* k) { c.getBool(k); },
                      +[](const Config& c, const char* k) { c.getDouble(k); },
                      +[](const Config& c, const char* k) { c.getString(k); }}) {
        EXPECT_THROW(read(config, "NONE"), MissingKeyError);
        EXPECT_THROW(read(config, "BARE"), NoValueError);
    }
    EXPECT_THROW(Config().getInt("TEXT"), MissingKeyError);
}

TEST(Config, KeysInAscendingByteOrder) {
    const auto config = parseConfig("b=1\nB=2\n\xC3\xA9=3\na=4\n_=5\n");
    std::vector<std::string> keys;
    // The keys are copied into strings so that the matcher compares their text and not the
    // addresses. The expected order is by unsigned byte value: 0x42, 0x5F, 0x61, 0x62 and then
    // 0xC3, which would come first if bytes were compared as signed.
    for (const char* key : config->getKeys()) keys.emplace_back(key);
    EXPECT_THAT(keys, ElementsAre("B", "_", "a", "b", "\xC3\xA9"));
}

TEST(ConfigOperations, MergeTakesTheSecondValueAndCopiesDeeply) {
    auto a = parseConfig("A=1\nB=2\nC\n");
    auto b = parseConfig("B=3\nC=4\nD\n");
    const auto merged = mergeConfigs(*a, *b);
    // Both sources are destroyed before the result is read, so a value that still pointed into one
    // of them would show up here.
    a.reset();
    b.reset();
    EXPECT_EQ(merged->getString("A"), "1");
    EXPECT_EQ(merged->getString("B"), "3");
    EXPECT_EQ(merged->getString("C"), "4");
    EXPECT_FALSE(merged->hasValue("D"));
    EXPECT_EQ(merged->getKeys().size(), 4u);

    const Config typed = typedConfig();
    // Merging into an empty configuration is a plain copy, which must keep the types and the text
    // of an enumerated value.
    const auto copy = mergeConfigs(Config(), typed);
    EXPECT_TRUE(configsEqual(*copy, typed));
    EXPECT_EQ(copy->getString("ENUM"), "Disable");
}

TEST(ConfigOperations, RemoveKeys) {
    const auto config = parseConfig("A=1\nB=2\nC\n");
    const auto removed = removeKeys(*config, {"A", "C"});
    const std::vector<const char*> keys = removed->getKeys();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_STREQ(keys[0], "B");
    // B exists, but one missing key makes the whole call throw. The source still has its three
    // keys afterwards.
    EXPECT_THROW(removeKeys(*config, {"B", "MISSING"}), MissingKeyError);
    EXPECT_EQ(config->getKeys().size(), 3u);
}

TEST(ConfigOperations, Equality) {
    const auto base = parseConfig("A\nB=1\n");
    EXPECT_TRUE(configsEqual(*base, *parseConfig("B=1\nA\n")));
    // A first key without value in both must not end the comparison.
    EXPECT_FALSE(configsEqual(*base, *parseConfig("A\nB=2\n")));
    // A key without value is not equal to a key with empty text, and the next check swaps the
    // sides because the null pointer can be on either.
    EXPECT_FALSE(configsEqual(*base, *parseConfig("A=\nB=1\n")));
    EXPECT_FALSE(configsEqual(*parseConfig("A=\nB=1\n"), *base));
    EXPECT_FALSE(configsEqual(*base, *parseConfig("A\nC=1\n")));
    EXPECT_FALSE(configsEqual(*base, *parseConfig("A\n")));
    EXPECT_TRUE(configsEqual(Config(), Config()));

    // Typed values compare by payload, text values by text; types must match.
    Config::Entries one, other, text;
    // 0x10 and 16 have the same integer payload, so these two are equal although their texts
    // differ.
    one["K"] = ConfigValue::fromText(kIntValue, "0x10");
    other["K"] = ConfigValue::fromText(kIntValue, "16");
    text["K"] = ConfigValue::fromText(kTextValue, "16");
    EXPECT_TRUE(configsEqual(Config(std::move(one)), Config(std::move(other))));
    // The maps above were moved from, so a fresh integer entry is built for the comparison with
    // the text "16".
    Config::Entries again;
    again["K"] = ConfigValue::fromText(kIntValue, "16");
    EXPECT_FALSE(configsEqual(Config(std::move(again)), Config(std::move(text))));

    Config::Entries odd1, odd2;
    // Type 42 has no comparison, and configsEqual() throws instead of answering, even though both
    // texts are the same.
    odd1["K"] = std::make_unique<ConfigValue>(42, "x");
    odd2["K"] = std::make_unique<ConfigValue>(42, "x");
    EXPECT_THROW(configsEqual(Config(std::move(odd1)), Config(std::move(odd2))), std::runtime_error);
}

TEST(PlainTextEntrySerializer, WritesEntriesAndBareKeys) {
    std::string out;
    PlainTextEntrySerializer serializer(out);
    serializer.writeEntry("KEY", "some value");
    serializer.writeKey("/s");
    serializer.writeEntry("EMPTY", "");
    EXPECT_EQ(out, "KEY=some value\n/s\nEMPTY=\n");
}

TEST(PlainTextEntrySerializer, ConfigInKeyOrderAndReadBack) {
    // Blanks around key and value are trimmed while inner ones stay, and only the first separator
    // splits M's line. The output is sorted by key, so "/s" moves to the front, and reading it
    // again must give an equal configuration.
    const auto config = parseConfig("  Z =  spaced value  \nA=\n/s\nM=a=b:c # not a comment\n");
    const std::string text = ConfigFileWriter::toText(*config);
    EXPECT_EQ(text, "/s\nA=\nM=a=b:c # not a comment\nZ=spaced value\n");
    const auto reread = parseConfig(text);
    EXPECT_TRUE(configsEqual(*config, *reread));
    EXPECT_EQ(reread->getString("A"), "");
    EXPECT_EQ(ConfigFileWriter::toText(Config()), "");
}

}  // namespace
