/*
 * Checks how a translated text with one part between <l> and </l> becomes link markup, and how the
 * same text reads with the markers removed. A text that lacks a proper pair is reported by a false
 * result.
 */
#include <gtest/gtest.h>

#include "wizard/LinkMarkup.h"

namespace {

const char kUrl[] = "https://www.quor.example/license/";

TEST(LinkMarkup, MarkedWordsBecomeAnAnchor) {
    const struct {
        const char* text;
        const char* markup;
    } cases[] = {
        {"Click Install to accept the <l>license agreement</l> and install Quor now.",
         "Click Install to accept the <A HREF=\"https://www.quor.example/license/\">license agreement</A> and install "
         "Quor now."},
        {"<l>Click here</l> for more.", "<A HREF=\"https://www.quor.example/license/\">Click here</A> for more."},
        {"<l></l>", "<A HREF=\"https://www.quor.example/license/\"></A>"},
    };
    // Only the markers are replaced; the text around them stays, and an empty pair still gives an
    // anchor.
    for (const auto& c : cases) {
        std::string markup;
        ASSERT_TRUE(linkmarkup::toAnchor(c.text, kUrl, markup)) << c.text;
        EXPECT_EQ(c.markup, markup);
    }
}

// Both markers must be present and in order, so "</l>reversed<l>" is refused too.
TEST(LinkMarkup, TextWithoutBothMarkersIsLeftAlone) {
    for (const char* text : {"no markers", "<l>open only", "close only</l>", "</l>reversed<l>", ""}) {
        // Filled beforehand to show that a refusal does not even clear the output.
        std::string markup = "unchanged";
        EXPECT_FALSE(linkmarkup::toAnchor(text, kUrl, markup)) << text;
        EXPECT_EQ("unchanged", markup);
    }
}

TEST(LinkMarkup, VisibleTextDropsTheMarkers) {
    EXPECT_EQ("Click here for more information.", linkmarkup::visibleText("<l>Click here</l> for more information."));
    EXPECT_EQ("plain", linkmarkup::visibleText("plain"));
}

}  // namespace
