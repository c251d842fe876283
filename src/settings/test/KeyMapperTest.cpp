/*
 * Checks that a mapper answers with a pair, the resulting key and whether its rule matched, and
 * that a chain tries the rule added last first and gives an unmatched key back unchanged. The
 * builder keeps its rules after build(), so more can be added for the next chain.
 */
#include <gtest/gtest.h>

#include "settings/KeyMapperBuilder.h"
#include "settings/SimpleKeyMapper.h"

namespace {

using namespace settings_impl;

TEST(SimpleKeyMapper, ExactOrCaseInsensitiveMatch) {
    const SimpleKeyMapper insensitive("INSTALL_SILENT", "INSTALL_SILENT", false);
    EXPECT_EQ(insensitive.mapKey("install_silent"), std::make_pair(std::string("INSTALL_SILENT"), true));
    EXPECT_EQ(insensitive.mapKey("Install_Silent"), std::make_pair(std::string("INSTALL_SILENT"), true));
    // The whole key has to match: a trailing blank is not trimmed, and the unmatched key comes
    // back as it was given.
    EXPECT_EQ(insensitive.mapKey("INSTALL_SILENT "), std::make_pair(std::string("INSTALL_SILENT "), false));
    EXPECT_EQ(insensitive.mapKey("install_silenx"), std::make_pair(std::string("install_silenx"), false));

    const SimpleKeyMapper sensitive("old", "new", true);
    EXPECT_EQ(sensitive.mapKey("old"), std::make_pair(std::string("new"), true));
    EXPECT_EQ(sensitive.mapKey("OLD"), std::make_pair(std::string("OLD"), false));
}

TEST(KeyMapperChain, LastAddedRuleWinsAndUnmappedKeysStay) {
    KeyMapperBuilder builder;
    builder.addMapping("KEY", "FIRST", false);
    builder.addMapping("key", "SECOND", true);
    builder.addMapping("/lang", "/lang", false);
    const auto chain = builder.build();
    EXPECT_EQ(chain->size(), 3u);
    EXPECT_EQ(chain->mapKey("key"), "SECOND");
    // "Key" fails the case-sensitive rule, so the chain falls back to the older case-insensitive
    // one.
    EXPECT_EQ(chain->mapKey("Key"), "FIRST");
    EXPECT_EQ(chain->mapKey("/LANG"), "/lang");
    EXPECT_EQ(chain->mapKey("other"), "other");
    EXPECT_EQ(KeyMapperBuilder().build()->mapKey("x"), "x");
}

TEST(KeyMapperBuilder, EachBuildMakesItsOwnMappers) {
    KeyMapperBuilder builder;
    builder.addMapping("a", "b", true);
    auto first = builder.build();
    builder.addMapping("a", "c", true);
    const auto second = builder.build();
    first.reset();
    EXPECT_EQ(second->mapKey("a"), "c");
    EXPECT_EQ(second->size(), 2u);
}

}  // namespace
