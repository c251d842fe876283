/*
 * Tests the version parsers, the value types built on them, and the text and product names made
 * from the values. Most cases sit in tables of input and expected result, with the input attached
 * to a failure so that the broken row can be found. The rejection cases pin the exact number of
 * unrecognised characters, so a change in how far a parser reads shows up even if the text is
 * still refused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "version/Version.h"

namespace {

using ::testing::HasSubstr;
using Components5 = std::array<int32_t, 5>;

// Absent parts read as 0 and tags leave no trace in the components: "-rc-ea" is skipped, and so is
// a lone "-b".
TEST(QuorVersionDetails, ParsesRuntimeVersions) {
    const struct {
        const char* text;
        Components5 components;
    } cases[] = {
        {"1.8.0_51-b16", {1, 8, 0, 51, 16}},
        {"1.8.0_51-b016", {1, 8, 0, 51, 16}},
        {"1.8.0", {1, 8, 0, 0, 0}},
        {"1.8.0-ea-b03", {1, 8, 0, 0, 3}},
        {"1.8.0-b", {1, 8, 0, 0, 0}},
        {"1.7.0_101", {1, 7, 0, 101, 0}},
        {"1.8.0_51-rc-ea-b07", {1, 8, 0, 51, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QuorVersionDetails version(c.text);
        EXPECT_EQ(version.components(), c.components);
        // The original spelling is kept, so "b016" stays in the text although its component is 16.
        EXPECT_EQ(version.text(), c.text);
    }
}

// The count shows where parsing stopped. "0.9.1" is refused whole because major must be positive,
// "1.0.5" keeps only its major, and "1.8.0_51b16" stops before "_51b16". "1.8" is recognised
// completely but has two of the three components needed.
TEST(QuorVersionDetails, RejectsIncompleteOrTooShortTexts) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"1.8", "Failed to parse [1.8] version string. The string is too short"},
        {"0.9.1", "Failed to parse [0.9.1] version string completely. Number of unrecognised characters is 5"},
        {"1.0.5", "Number of unrecognised characters is 4"},
        {"1.8.0_51b16", "Number of unrecognised characters is 6"},
        {"1.8.0_", "Number of unrecognised characters is 1"},
        {"1.8.0-", "Number of unrecognised characters is 1"},
        {"1.8.0_51-b16-", "Number of unrecognised characters is 1"},
        {"1.8.0-beta", "Number of unrecognised characters is 5"},
        {"2.8.51.16", "Number of unrecognised characters is 3"},
        {"1.8.x", "Number of unrecognised characters is 1"},
        {"", "The string is too short"},
        {"abc", "Number of unrecognised characters is 3"},
        {"1.8.99999999999", "Number of unrecognised characters is 11"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            QuorVersionDetails version(c.text);
            // Reached only if the constructor did not throw; the loop then goes on with the
            // remaining rows.
            ADD_FAILURE() << "parsed";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
            EXPECT_THAT(e.what(), HasSubstr("Version.h("));
        }
    }
}

TEST(VersionDetails, FourPartVersions) {
    const VersionDetails au("2.8.51.16");
    EXPECT_EQ(au.components(), (std::array<int32_t, 4>{2, 8, 51, 16}));
    EXPECT_THROW(VersionDetails("2.8.51"), std::runtime_error);
    // Only four parts are taken, so ".1" is left over and the text is refused.
    EXPECT_THROW(VersionDetails("2.8.51.16.1"), std::runtime_error);
    EXPECT_THROW(VersionDetails("2.8..16"), std::runtime_error);
    EXPECT_TRUE(VersionDetails("2.8.51.15") < au);
    EXPECT_TRUE(VersionDetails("2.7.0.0") < VersionDetails("2.8.0.0"));
    // Components compare as numbers; compared as text, "2.10" would come before "2.9".
    EXPECT_TRUE(VersionDetails("2.10.0.0") > VersionDetails("2.9.0.0"));
}

TEST(VersionParsers, ReportWhatTheyCouldNotRecognise) {
    int32_t out[5] = {};
    size_t capacity = 4;
    // Four parts and the three dots between them make seven of the nine characters, leaving ".5".
    EXPECT_EQ(version::parseDotted("1.2.3.4.5", capacity, out), 2u);
    EXPECT_EQ(capacity, 4u);
    capacity = 0;
    EXPECT_THROW(version::parseDotted("1", capacity, out), std::length_error);
    // Four slots are refused before any parsing, even though "1.8.0" would fill just three.
    capacity = 4;
    EXPECT_THROW(version::parseRuntime("1.8.0", capacity, out), std::length_error);
    EXPECT_THROW(version::parseComponent("+1"), std::runtime_error);
    EXPECT_THROW(version::parseComponent(""), std::runtime_error);
    EXPECT_EQ(version::parseComponent("007"), 7);
}

TEST(QuorVersionDetails, OrderingAndTruncation) {
    const QuorVersionDetails u45("1.8.0_45"), u51("1.8.0_51"), b16("1.8.0_51-b16");
    EXPECT_TRUE(u45 < u51);
    // A missing build is stored as 0, so it orders before build 16.
    EXPECT_TRUE(u51 < b16);
    EXPECT_TRUE(u51 <= u51);
    EXPECT_FALSE(u51 < u51);
    // Equality ignores the spelling, while text() still tells the two apart.
    EXPECT_EQ(QuorVersionDetails("1.8.0_51-b16"), QuorVersionDetails("1.8.0_51-b016"));
    EXPECT_NE(QuorVersionDetails("1.8.0_51-b16").text(), QuorVersionDetails("1.8.0_51-b016").text());

    const QuorVersionDetails family = truncated(b16, kFamily);
    EXPECT_EQ(family.components(), (Components5{1, 8, -1, -1, -1}));
    // The absent components are -1, below the zeros of "1.8.0", so the family comes before each of
    // its releases.
    EXPECT_TRUE(family < QuorVersionDetails("1.8.0"));
    EXPECT_TRUE(truncated(QuorVersionDetails("1.7.0_80"), kFamily) < family);
    // Builds 0 and 16 both become -1, which makes the two copies equal.
    EXPECT_EQ(truncated(b16, kWithoutBuild), truncated(u51, kWithoutBuild));
}

// Keeping all 5 components truncates nothing. Numbers below ten gain a leading zero, as in "_05",
// while 101 keeps its three digits.
TEST(QuorVersionDetails, TextForm) {
    const struct {
        const char* text;
        size_t keep;
        const char* expected;
    } cases[] = {
        {"1.8.0_51-b16", 5, "1.8.0_51-b16"}, {"1.8.0_5", 5, "1.8.0_05"},   {"1.8.0_5-b3", 5, "1.8.0_05-b03"},
        {"1.8.0_51", 2, "1.8"},              {"1.8.0_51-b16", 4, "1.8.0_51"}, {"1.7.0_101", 5, "1.7.0_101"},
        {"1.8.0", 3, "1.8.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toString(truncated(QuorVersionDetails(c.text), c.keep)), c.expected) << c.text;
}

// The rows sit on both sides of a naming change, such as updates 5 and 6 of minor 7.
TEST(QuorVersionDetails, DisplayNames) {
    const struct {
        const char* text;
        int bits;
        const char* name;
    } cases[] = {
        {"1.8.0_51", 64, "Quor 8 Update 51 (64-bit)"},
        {"1.8.0_51-b16", 32, "Quor 8 Update 51"},
        {"1.8.0", 32, "Quor 8"},
        {"1.7.0_05", 32, "Quor(TM) 7 Update 5"},
        {"1.7.0_06", 32, "Quor 7 Update 6"},
        {"1.6.0", 32, "Quor(TM) Runtime Environment 6"},
        {"1.6.0_01", 32, "Quor(TM) Runtime Environment 6 Update 1"},
        {"1.6.0_45", 64, "Quor(TM) 6 Update 45 (64-bit)"},
        {"1.5.0_22", 32, "Qorb Runtime Environment 5.0 Update 22"},
        {"1.4.2_19-b04", 32, "Quor 2 Runtime Environment, SE v1.4.2_19"},
    };
    for (const auto& c : cases) EXPECT_EQ(displayName(QuorVersionDetails(c.text), c.bits), c.name) << c.text;
}

}  // namespace
