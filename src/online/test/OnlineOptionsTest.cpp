/*
 * Pins down how readOnlineOptions picks values out of an XML options document, and which texts it
 * refuses with an exception. Two helpers build the input: one makes a single information element,
 * the other wraps elements in the expected root. Each check reads into a fresh OnlineOptions, so
 * an empty field afterwards proves that nothing was written to it. The tests cover the choice
 * between languages, refusal messages, byte-order marks, the 255-byte limit on values and
 * documents that break off early.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "online/OnlineOptions.h"

namespace {

// The language is worked into the offline-options and cntry-lookup values, so a test can tell from
// a value which element it was read from.
std::string information(const char* language, const char* postStatus, const char* banner = "https://b.example/x",
                        const char* version = "1.0") {
    std::string text = std::string("<information version=\"") + version + "\" xml:lang=\"" + language + "\">";
    text += "<offline-options>opt-" + std::string(language) + "</offline-options>";
    // A null postStatus leaves the element out altogether, a different case from an element
    // holding "0"; the cases below need both.
    if (postStatus) text += std::string("<post-status>") + postStatus + "</post-status>";
    text += "<cntry-lookup>https://c.example/" + std::string(language) + "</cntry-lookup>";
    text += std::string("<msi-url>") + banner + "</msi-url></information>";
    return text;
}

std::string document(const std::string& body) {
    return "<?xml version=\"1.0\"?><quor-update>" + body + "</quor-update>";
}

TEST(OnlineOptions, UserLanguageWinsWhateverTheOrder) {
    const struct {
        const char* what;
        std::string body;
        // 1 when the element that decided the outcome gave a usable post-status, else 0. The last
        // case shows that the two can part: the German element without a post-status makes it 0,
        // though the address read from the English one stays in the options.
        int result;
        const char* postStatus;
        const char* lookup;
    } cases[] = {
        {"de then en", information("de", "https://m.example/de") + information("en", "https://m.example/en"), 1,
         "https://m.example/de", "https://c.example/de"},
        {"en then de", information("en", "https://m.example/en") + information("de", "https://m.example/de"), 1,
         "https://m.example/de", "https://c.example/de"},
        {"only en", information("en", "https://m.example/en"), 1, "https://m.example/en", "https://c.example/en"},
        {"other languages skipped", information("fr", "https://m.example/fr") + information("ja", "x"), 0, "", ""},
        {"other versions skipped", information("de", "https://m.example/de", "b", "2.0"), 0, "", ""},
        {"post-status 0", information("de", "0"), 0, "", "https://c.example/de"},
        {"no post-status", information("de", nullptr), 0, "", "https://c.example/de"},
        {"de without post-status after en", information("en", "https://m.example/en") + information("de", nullptr), 0,
         "https://m.example/en", "https://c.example/de"},
    };
    for (const auto& c : cases) {
        OnlineOptions options;
        EXPECT_EQ(readOnlineOptions(document(c.body), "de", options), c.result) << c.what;
        EXPECT_EQ(options.postStatus, c.postStatus) << c.what;
        EXPECT_EQ(options.countryLookup, c.lookup) << c.what;
    }
}

// What is no options document is refused, saying why: the log is all an administrator has to
// tell a wrong answer from a missing one.
TEST(OnlineOptions, OtherTextsAreRefusedSayingWhy) {
    // The expected excerpts stop before the first '<' or after 40 bytes, where "..." marks the
    // cut. In the fifth case "line one" with its CR and LF takes 10 bytes, which leaves room for
    // 30 of the 50 x's, and both control characters show as '?'.
    const struct {
        std::string text;
        std::string why;
    } cases[] = {
        {"", "The options document holds no element"},
        {"  <!-- nothing -->\n", "The options document holds no element"},
        {"garbage <<<", "The options document is not XML: it starts with 'garbage '"},
        {"{\"post-status\": \"https://m.example\"}",
         "The options document is not XML: it starts with '{\"post-status\": \"https://m.example\"}'"},
        {"line one\r\n" + std::string(50, 'x'), "The options document is not XML: it starts with 'line one??" +
                                                     std::string(30, 'x') + "...'"},
        // Cut at a character's start: 39 bytes, not half of the two-byte character at 39.
        {std::string(39, 'x') + "\xC3\xA9 more", "The options document is not XML: it starts with '" +
                                                      std::string(39, 'x') + "...'"},
        {"<html><body/></html>", "The options document has the root element <html>, not <quor-update>"},
        {"<other>" + information("en", "https://m.example") + "</other>",
         "The options document has the root element <other>, not <quor-update>"},
        // Only the mark at the very start is no text.
        {"\xEF\xBB\xBF\xEF\xBB\xBF" + document(information("en", "https://m.example/en")),
         "The options document is not XML: it starts with '\xEF\xBB\xBF'"},
    };
    for (const auto& c : cases) {
        OnlineOptions options;
        // Stays empty when nothing is thrown; the comparison then fails, because no expected text
        // is empty.
        std::string message;
        try {
            readOnlineOptions(c.text, "en", options);
        } catch (const std::runtime_error& error) {
            message = error.what();
        }
        // Compares only the end of the message, since the exception may put its own text in front.
        // With a 50-byte message and a 37-byte reason the comparison starts at 13. The min keeps
        // the unsigned subtraction from wrapping when the message is the shorter one.
        EXPECT_EQ(message.substr(message.size() - std::min(message.size(), c.why.size())), c.why) << message;
        EXPECT_EQ(options.postStatus, "");
    }
}

// Servers send UTF-8 documents with or without a byte-order mark; both are the same document.
TEST(OnlineOptions, ADocumentWithAByteOrderMarkIsRead) {
    const std::string body = information("en", "https://m.example/en");
    // The second text has no XML declaration, so the root element follows the mark directly.
    for (const std::string& text : {"\xEF\xBB\xBF" + document(body), "\xEF\xBB\xBF<quor-update>" + body + "</quor-update>"}) {
        OnlineOptions options;
        EXPECT_EQ(readOnlineOptions(text, "en", options), 1);
        EXPECT_EQ(options.postStatus, "https://m.example/en");
        EXPECT_EQ(options.countryLookup, "https://c.example/en");
    }
}

// A value is kept whole or not at all: one cut to fit would send the report, or the lookup, to
// another address. A value of more than 255 bytes refuses the document, whatever element holds it.
TEST(OnlineOptions, ValuesOfMoreThan255BytesRefuseTheDocument) {
    // The address prefix is 18 bytes long, so 237 letters bring the value to exactly 255, the
    // longest that is accepted.
    const std::string longest = "https://m.example/" + std::string(255 - 18, 'a');
    ASSERT_EQ(longest.size(), 255u);
    OnlineOptions kept;
    EXPECT_EQ(readOnlineOptions(document(information("en", longest.c_str(), longest.c_str())), "en", kept), 1);
    EXPECT_EQ(kept.postStatus, longest);
    EXPECT_EQ(kept.bannerBase, longest);

    const std::string tooLong = longest + "b";
    // Proves that the limit counts bytes: a count of characters would let this value through.
    const std::string twoByteCharacter = longest.substr(0, 254) + "\xC3\xA9";  // 256 bytes, 255 characters
    const struct {
        const char* what;
        std::string body;
    } cases[] = {
        {"post-status", information("en", tooLong.c_str())},
        {"msi-url", information("en", "https://m.example/en", tooLong.c_str())},
        {"post-status ending in a two-byte character", information("en", twoByteCharacter.c_str())},
        {"offline-options",
         "<information version=\"1.0\" xml:lang=\"en\"><offline-options>" + tooLong +
             "</offline-options><post-status>https://m.example/en</post-status></information>"},
        {"cntry-lookup",
         "<information version=\"1.0\" xml:lang=\"en\"><post-status>https://m.example/en</post-status>"
         "<cntry-lookup>" + tooLong + "</cntry-lookup></information>"},
        {"in the English element before the user's",
         information("en", tooLong.c_str()) + information("de", "https://m.example/de")},
    };
    for (const auto& c : cases) {
        OnlineOptions options;
        // The user's language is German while most cases hold only an English element, so the
        // fallback is held to the limit too. All four fields must stay empty, even those whose own
        // values were short enough.
        EXPECT_THROW(readOnlineOptions(document(c.body), "de", options), std::runtime_error) << c.what;
        EXPECT_EQ(options.postStatus, "") << c.what;
        EXPECT_EQ(options.offlineOptions, "") << c.what;
        EXPECT_EQ(options.countryLookup, "") << c.what;
        EXPECT_EQ(options.bannerBase, "") << c.what;
    }

    // Elements that are not read are not held to it.
    OnlineOptions options;
    // French is neither the user's language nor the fallback, and the English element comes after
    // the user's own, so neither overlong value counts.
    EXPECT_EQ(readOnlineOptions(document(information("fr", tooLong.c_str()) + information("de", "https://m.example/de") +
                                         information("en", tooLong.c_str())),
                                "de", options),
              1);
    EXPECT_EQ(options.postStatus, "https://m.example/de");
}

// Without a length the connection's close ends the answer wherever it broke: only a document
// whose root element is closed came whole.
TEST(OnlineOptions, ADocumentWhoseRootIsNotClosedIsRefused) {
    const std::string whole = document(information("en", "https://m.example/collect"));
    const size_t address = whole.find("https://m.example/collect");
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"in the collector's address", whole.substr(0, address + 20)},
        {"after the collector's address", whole.substr(0, whole.find("</post-status>"))},
        {"before the root's end tag", whole.substr(0, whole.rfind("</quor-update>"))},
        {"in the root's end tag", whole.substr(0, whole.size() - 1)},
        {"in the root's end tag's name", whole.substr(0, whole.size() - 4)},
        {"another end tag for the root", whole.substr(0, whole.rfind("</quor-update>")) + "</information>"},
        {"only the root's start tag", "<quor-update>"},
    };
    for (const auto& c : cases) {
        OnlineOptions options;
        EXPECT_THROW(readOnlineOptions(c.text, "en", options), std::runtime_error) << c.what;
        // In the cases cut at the root's end tag the information element itself is whole, so its
        // values may reach the options only once the root is known to be closed.
        EXPECT_EQ(options.postStatus, "") << c.what;
        EXPECT_EQ(options.countryLookup, "") << c.what;
    }
    // White space or a comment after the root is no sign of a broken answer, and a self-closing
    // root counts as closed although it holds no information element.
    for (const std::string& text : {whole, whole + "\n", whole + "<!-- end -->", std::string("<quor-update/>")}) {
        OnlineOptions options;
        EXPECT_NO_THROW(readOnlineOptions(text, "en", options)) << text;
    }
}

}  // namespace
