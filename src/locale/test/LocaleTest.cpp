/*
 * Checks how language ids lead to a supported locale. Preferred languages and isSupported go
 * through the match ids, while fromLangId takes just the locale's own id. The expected names and
 * their order come from the table of supported locales, so a change to that table has to be
 * carried over here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "locale/Locale.h"

namespace {

using ::testing::HasSubstr;

// Each row is a whole preference list: in the first one German wins because 0x0007 stands before
// 0x0409. Lists without a match, the empty one included, end in English.
TEST(Locale, DefaultFollowsThePreferredLanguagesThroughMatchIds) {
    const struct {
        std::vector<Locale::LangId> preferred;
        const char* name;
    } cases[] = {
        {{0x0407, 0x0007, 0x0409}, "de"},  // German with neutral fallbacks
        {{0x0816, 0x0409}, "en"},          // Portuguese (Portugal): nothing matches, English by fallback
        {{}, "en"},
        {{0x0416}, "pt_BR"},
        {{0x0C04}, "zh_TW"},  // Chinese (Hong Kong)
        {{0x1004, 0x0411}, "zh_CN"},  // Chinese (Singapore) comes first
        {{0x0004}, "zh_CN"},
        {{0x0011}, "ja"},
        {{0x041D}, "en"},  // sv-SE is not a match id, only the neutral 29 is
        {{0x001D}, "sv"},
        {{0x7C04}, "zh_TW"},
    };
    for (const auto& c : cases) {
        // The first id is printed in decimal on a failure, with 0 for the empty list, which has no
        // first element to read.
        EXPECT_EQ(Locale::fromPreferredLanguages(c.preferred).getName(), c.name)
            << "first preferred: " << (c.preferred.empty() ? 0 : c.preferred[0]);
    }
}

TEST(Locale, FromLangIdNeedsAnExactLanguageId) {
    EXPECT_EQ(Locale::fromLangId(1031).getName(), "de");
    EXPECT_EQ(Locale::fromLangId(1046).getLangId(), 1046);
    // 7 is neutral German, which serves as a match id but is not the German locale's own id, 1031;
    // 2070 is Portuguese (Portugal), 0x0816.
    for (Locale::LangId unsupported : {7, 2070, 0}) {
        try {
            Locale::fromLangId(unsupported);
            // Reached only if nothing was thrown; it records the failure and lets the loop go on
            // to the next id.
            ADD_FAILURE() << unsupported;
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), HasSubstr("unsupported locale langId: " + std::to_string(unsupported)));
            EXPECT_THAT(e.what(), HasSubstr("Locale::fromLangId"));
        }
    }
}

TEST(Locale, NamesAndShortNames) {
    // Simplified Chinese shortens to the bare language, but Traditional Chinese keeps its region,
    // so the two short names stay distinct.
    EXPECT_EQ(Locale::fromLangId(2052).getShortName(), "zh");
    EXPECT_EQ(Locale::fromLangId(2052).getName(), "zh_CN");
    EXPECT_EQ(Locale::fromLangId(1028).getShortName(), "zh_TW");
    EXPECT_EQ(Locale::english().getLangId(), 1033);
}

TEST(Locale, IsSupportedSetsTheLocaleOnlyOnAMatch) {
    Locale locale = Locale::english();
    EXPECT_TRUE(Locale::isSupported(12, locale));
    EXPECT_EQ(locale.getName(), "fr");
    // 1036 is 0x040C, French (France), and only the neutral 12 matches. The locale set by the
    // earlier call must survive this failed one.
    EXPECT_FALSE(Locale::isSupported(1036, locale));
    EXPECT_EQ(locale.getName(), "fr");
}

TEST(Locale, ForEachSupportedWalksTheTableInOrderUntilStopped) {
    struct Collector : Locale::LocaleObserver {
        std::vector<std::string> names;
        bool observe(const Locale& locale) override {
            // The name is stored before the answer is given, so the locale that stops the walk,
            // "de", is still in the list.
            names.push_back(locale.getName());
            return locale.getName() != "de";
        }
    } collector;
    Locale::forEachSupported(collector);
    EXPECT_THAT(collector.names, ::testing::ElementsAre("en", "zh_CN", "ja", "zh_TW", "de"));
}

}  // namespace
