#include <gtest/gtest.h>

#include <cstdlib>

#include "locale/Locale.h"

namespace {

TEST(LocaleOnWindows, PreferredLanguagesComeFromTheSystem) {
    const std::vector<Locale::LangId> languages = Locale::preferredLanguages();
    ASSERT_FALSE(languages.empty());
    for (Locale::LangId id : languages) EXPECT_NE(id, 0);
}

// Run again by the test list with LC_ALL=de_DE.UTF-8 and QRT_EXPECT_LOCALE=de.
TEST(LocaleOnWindows, DefaultFollowsTheUserInterfaceLanguage) {
    const char* expected = std::getenv("QRT_EXPECT_LOCALE");
    EXPECT_EQ(Locale().getName(), expected ? expected : "en");
}

}  // namespace
