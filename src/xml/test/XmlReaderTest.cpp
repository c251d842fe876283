#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xml/XmlReader.h"

namespace {

using xml::XmlNode;
using xml::XmlReader;

// The marker keeps a missing attribute apart from one whose value is empty. `element` must not be
// null.
std::string valueOf(const XmlNode* element, const char* name) {
    const std::string* value = xml::attributeValue(element->attributes.get(), name);
    return value == nullptr ? "<none>" : *value;
}

// "name" for an element, "'text'" for a text node, siblings joined by spaces, content in brackets.
std::string shape(const XmlNode* first) {
    // A null list gives an empty string. For an element r that holds an empty e and an f with the
    // text t, the inner call returns e f['t'] and the outer one r[e f['t']].
    std::string out;
    for (const XmlNode* node = first; node != nullptr; node = node->next.get()) {
        if (!out.empty()) out += ' ';
        out += node->isText ? "'" + node->name + "'" : node->name;
        if (node->firstChild) out += "[" + shape(node->firstChild.get()) + "]";
    }
    return out;
}

TEST(XmlReader, OptionsDocument) {
    const char* text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- options -->\n"
        "<!DOCTYPE quor-update>\n"
        "<quor-update>\n"
        "  <information version=\"1.0\" xml:lang=\"de\">\n"
        "    <post-status>https://a.example/de</post-status>\n"
        "  </information>\n"
        "  <information version=\"1.0\" xml:lang=\"en\">\n"
        "    <offline-options>1</offline-options>\n"
        "    <post-status>https://a.example/en?a=1&amp;b=2</post-status>\n"
        "    <cntry-lookup>https://c.example/</cntry-lookup>\n"
        "  </information>\n"
        "</quor-update>\n";
    std::unique_ptr<XmlNode> root = XmlReader::parse(text);
    ASSERT_TRUE(root);
    EXPECT_FALSE(root->isText);
    EXPECT_EQ(root->name, "quor-update");
    EXPECT_FALSE(root->next);

    const XmlNode* first = xml::findChildElement(root->firstChild.get(), "information");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(valueOf(first, "xml:lang"), "de");
    // The search begins with the very node it is given, so it has to start behind `first`, or it
    // would return the same element again.
    const XmlNode* second = xml::findChildElement(first->next.get(), "information");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(valueOf(second, "version"), "1.0");
    EXPECT_EQ(valueOf(second, "xml:lang"), "en");
    EXPECT_EQ(valueOf(second, "missing"), "<none>");

    const XmlNode* post = xml::findChildElement(second->firstChild.get(), "post-status");
    ASSERT_NE(post, nullptr);
    ASSERT_TRUE(post->firstChild);
    EXPECT_TRUE(post->firstChild->isText);
    EXPECT_EQ(post->firstChild->name, "https://a.example/en?a=1&b=2");
    EXPECT_EQ(xml::findChildElement(second->firstChild.get(), "msi-url"), nullptr);
}

TEST(XmlReader, LatestVersionDocument) {
    const char* text =
        "<qrtVersions>"
        "<family id=\"1.7.0\"><latestVersion>1.7.0_80</latestVersion>"
        "<ranges><range><minVersion>1.7.0_10</minVersion><maxVersion>1.7.0_79</maxVersion></range></ranges>"
        "</family>"
        "<family id=\"1.8.0\"><baselineVersion>1.8.0_40</baselineVersion></family>"
        "</qrtVersions>";
    std::unique_ptr<XmlNode> root = XmlReader::parse(text);
    ASSERT_TRUE(root);
    EXPECT_EQ(shape(root.get()),
              "qrtVersions[family[latestVersion['1.7.0_80'] ranges[range[minVersion['1.7.0_10'] "
              "maxVersion['1.7.0_79']]]] family[baselineVersion['1.8.0_40']]]");
    EXPECT_EQ(valueOf(root->firstChild->next.get(), "id"), "1.8.0");
}

TEST(XmlReader, TextRules) {
    // Blanks and comments are skipped only before a token starts. Inside a text the reader copies
    // up to the next "<", so ">" and "/" survive there. In &amp;amp; the first five characters
    // become "&" and the cursor moves past them, so the remaining amp; is copied as it stands.
    const struct {
        const char* text;
        const char* content;
    } cases[] = {
        {"<a>\n  word\n</a>", "word\n"},                          // leading blanks skipped, trailing kept
        {"<a>say &quot;hi&quot; &apos;x&apos;</a>", "say \"hi\" 'x'"},
        {"<a>&lt;b&gt; &amp;amp;</a>", "<b> &amp;"},               // one replacement per entity
        {"<a>a&nbsp;b &unknown</a>", "a&nbsp;b &unknown"},         // unknown entities stay
        {"<a><!-- note -->kept</a>", "kept"},
        {"<a>x/y > z</a>", "x/y > z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::unique_ptr<XmlNode> root = XmlReader::parse(c.text);
        ASSERT_TRUE(root);
        ASSERT_TRUE(root->firstChild);
        EXPECT_TRUE(root->firstChild->isText);
        EXPECT_EQ(root->firstChild->name, c.content);
    }
}

TEST(XmlReader, AttributeRules) {
    // A value that does not open with a double quote ends at the first blank. In the second row
    // that blank follows "=" directly, so k gets nothing, and the two halves of the quoted text
    // are then dropped as names without values. New attributes go to the head of the list, so the
    // lookup meets "two" before "one".
    const struct {
        const char* text;
        const char* name;
        const char* value;
    } cases[] = {
        {"<a k=\"v\"/>", "k", "v"},
        {"<a  k  =  \"v w\" />", "k", ""},           // a blank after "=" gives an empty value
        {"<a k=bare next=\"x\"/>", "k", "bare"},
        {"<a k=\"one\" k=\"two\"/>", "k", "two"},     // the later of two wins
        {"<a k=\"&amp;\"/>", "k", "&amp;"},           // no entities in values
        {"<a k='single'/>", "k", "'single'"},         // single quotes are not delimiters
        {"<a flag k=\"v\"/>", "k", "v"},              // a name without value is dropped
        {"<a flag k=\"v\"/>", "flag", "<none>"},
        {"<a k=\"unclosed>text</a>", "k", "unclosed>text</a>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::unique_ptr<XmlNode> root = XmlReader::parse(c.text);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->name, "a");
        EXPECT_EQ(valueOf(root.get(), c.name), c.value);
    }
}

TEST(XmlReader, TreeShapes) {
    // A text node ends its list, so in the mixed row the call reading the content of r returns
    // with e as the current token, and the outer loop adds e beside r. An end tag closes the
    // innermost open element whatever its name: b closes a, and c becomes the next child of r.
    const struct {
        const char* text;
        const char* shape;
    } cases[] = {
        {"<r><e/><f>t</f></r>", "r[e f['t']]"},                 // an empty tag has no children
        {"<r><e  /><f/></r>", "r[e f]"},
        {"<r>text<e/></r>", "r['text'] e"},                      // mixed content: element follows outside
        {"<r><a></b><c/></r>", "r[a c]"},                         // end tags are not matched
        {"<?pi x?><!DOCTYPE r [x]><r/>", "r"},
        {"<r/><s/>", "r s"},
        {"<r><a>", "r[a]"},                                        // truncated
        {"<r><!-- unterminated", "r"},
        {"", ""},
        {"   \n\t", ""},
        {"</r>", ""},
        {">", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::unique_ptr<XmlNode> root = XmlReader::parse(c.text);
        // The root is not checked for null first, because the last four rows produce no node and
        // shape() turns that into "".
        EXPECT_EQ(shape(root.get()), c.shape);
    }
    EXPECT_FALSE(XmlReader::parse(nullptr));
}

// A server may send a UTF-8 document with its byte-order mark: the mark at the very start is
// no content. Anywhere else its bytes are text like any other.
TEST(XmlReader, AByteOrderMarkAtTheStartIsSkipped) {
    const struct {
        const char* text;
        const char* shape;
    } cases[] = {
        {"\xEF\xBB\xBF<r><e/></r>", "r[e]"},
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r/>", "r"},
        {"\xEF\xBB\xBF\n  <!-- c --><r/>", "r"},
        {"\xEF\xBB\xBF", ""},
        {"\xEF\xBB\xBF\xEF\xBB\xBF<r/>", "'\xEF\xBB\xBF'"},  // only the first is a mark
        {" \xEF\xBB\xBF<r/>", "'\xEF\xBB\xBF'"},                   // not at the very start
        {"<r>\xEF\xBB\xBFt</r>", "r['\xEF\xBB\xBFt']"},
        {"\xEF\xBB<r/>", "'\xEF\xBB'"},                               // part of a mark is text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::unique_ptr<XmlNode> root = XmlReader::parse(c.text);
        EXPECT_EQ(shape(root.get()), c.shape);
    }
}

// The shape with every element that was not closed marked "?".
std::string closedShape(const XmlNode* first) {
    std::string out;
    for (const XmlNode* node = first; node != nullptr; node = node->next.get()) {
        if (!out.empty()) out += ' ';
        out += node->isText ? "'" + node->name + "'" : node->name + (node->closed ? "" : "?");
        if (node->firstChild) out += "[" + closedShape(node->firstChild.get()) + "]";
    }
    return out;
}

// A text cut anywhere leaves the elements it cut open: only an element's own complete end tag,
// or "/>", closes it.
TEST(XmlReader, ElementsTellWhetherTheyWereClosed) {
    const struct {
        const char* text;
        const char* shape;
    } cases[] = {
        {"<r><e/><f>t</f></r>", "r[e f['t']]"},
        {"<r><f>t</f ></r >", "r[f['t']]"},
        {"<r/>", "r"},
        {"<r", "r?"},
        {"<r /", "r?"},
        {"<r><a>", "r?[a?]"},
        {"<r><a>text", "r?[a?['text']]"},
        {"<r><a>text</a", "r?[a?['text']]"},
        {"<r><a>text</a>", "r?[a['text']]"},
        {"<r><a>text</a></", "r?[a['text']]"},
        {"<r><a>text</a></r", "r?[a['text']]"},
        {"<r><a>text</a></rr>", "r?[a['text']]"},       // another name closes nothing
        {"<r><a></b><c/></r>", "r[a? c]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::unique_ptr<XmlNode> root = XmlReader::parse(c.text);
        EXPECT_EQ(closedShape(root.get()), c.shape);
    }
    // Nesting that ends the tree leaves the elements around it open.
    std::string deep;
    for (int i = 0; i <= XmlReader::kMaxDepth + 1; ++i) deep += "<a>";
    for (int i = 0; i <= XmlReader::kMaxDepth + 1; ++i) deep += "</a>";
    std::unique_ptr<XmlNode> root = XmlReader::parse(deep.c_str());
    ASSERT_TRUE(root);
    EXPECT_FALSE(root->closed);
}

TEST(XmlReader, ElementNames) {
    std::unique_ptr<XmlNode> root = XmlReader::parse("<ns:a-b.c_1><Xy/></ns:a-b.c_1>");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name, "ns:a-b.c_1");
    EXPECT_NE(xml::findChildElement(root->firstChild.get(), "Xy"), nullptr);
    EXPECT_EQ(xml::findChildElement(root->firstChild.get(), "xy"), nullptr);  // case matters
}

// Hostile input from the network: deep nesting and very long sibling lists must neither exhaust
// the stack while parsing nor while freeing.
TEST(XmlReader, DeepAndLongInputEndsCleanly) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    std::unique_ptr<XmlNode> root = XmlReader::parse(deep.c_str());
    ASSERT_TRUE(root);
    int depth = 0;
    for (const XmlNode* node = root.get(); node != nullptr; node = node->firstChild.get()) ++depth;
    // Elements are read at depths 0 to 200. The one at depth 200 is kept but its content is not
    // read, which makes 201 nodes in the chain.
    EXPECT_EQ(depth, XmlReader::kMaxDepth + 1);

    std::string wide = "<r>";
    for (int i = 0; i < 200000; ++i) wide += "<e/>";
    wide += "</r>";
    // The assignment also frees the deep tree, once the wide one has been parsed.
    root = XmlReader::parse(wide.c_str());
    ASSERT_TRUE(root);
    int count = 0;
    for (const XmlNode* node = root->firstChild.get(); node != nullptr; node = node->next.get()) ++count;
    EXPECT_EQ(count, 200000);
}

}  // namespace
