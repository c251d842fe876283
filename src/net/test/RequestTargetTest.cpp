#include <gtest/gtest.h>

#include <string>

#include "net/RequestTarget.h"

namespace {

TEST(RequestTarget, TextBlanksAndControlsAreEncodedOnceEverythingElseStays) {
    const struct {
        const char* target;
        const char* sent;
    } cases[] = {
        {"/", "/"},
        {"/files/options.xml?a=1&b=2", "/files/options.xml?a=1&b=2"},
        // UTF-8 text, byte by byte: "Übersicht", "文書".
        {"/files/\xC3\x9C" "bersicht.xml", "/files/%C3%9Cbersicht.xml"},
        {"/files/\xE6\x96\x87\xE6\x9B\xB8.xml?name=\xE6\x96\x87", "/files/%E6%96%87%E6%9B%B8.xml?name=%E6%96%87"},
        {"/a b/c\td\r\n", "/a%20b/c%09d%0D%0A"},
        {"/del\x7F", "/del%7F"},
        // Already encoded: the same target again, not "%2520".
        {"/files/%C3%9Cbersicht%20x.xml", "/files/%C3%9Cbersicht%20x.xml"},
        {"/p%2fq%2Fr", "/p%2fq%2Fr"},
        // A "%" that starts no escape would be read as one, or refused.
        {"/100%", "/100%25"},
        {"/100%.xml", "/100%25.xml"},
        {"/%4", "/%254"},
        {"/%zz", "/%25zz"},
        // Reserved and other printable characters are the address's own.
        {"/:@!$'()*+,;=/?q=[x]~-._", "/:@!$'()*+,;=/?q=[x]~-._"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(percentEncodeRequestTarget(c.target), c.sent) << c.target;
        EXPECT_EQ(percentEncodeRequestTarget(c.sent), c.sent) << "encoded twice: " << c.target;
    }
}

}  // namespace
