/*
 * Drives the plain-text parser at two levels. The lower tests pass text to parseText() with a
 * callback that records events, which shows how lines are split, where the cursor points and what
 * an error or exception does. The upper tests run parse() with a validator, key mappers and an
 * error listener, and look at the resulting configuration and messages. Cursors count lines and
 * columns from zero, while messages count from one. Each behaviour that depends on stopOnError is
 * tried with the flag on and off.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "ConfigFixtures.h"
#include "settings/ConfigBuilder.h"
#include "settings/ConfigValidatorBuilder.h"
#include "settings/ExceptionCode.h"
#include "settings/IConfigParserCallback.h"
#include "settings/KeyMapperBuilder.h"
#include "settings/ParserErrorCounter.h"
#include "settings/PlainTextFileConfigParser.h"

namespace {

using namespace settings_impl;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes each callback as one line of text, e.g. "entry 2:1 KEY=value", "entry 0:0 KEY",
// "comment 1:3 #x", "error 4:0 301".
class RecordingCallback : public IConfigParserCallback {
public:
    // Returning false makes the parser report 305 for the comment's position.
    bool onComment(const IParserCursor& cursor, const std::string& text) override {
        events.push_back("comment " + at(cursor) + " " + text);
        return commentResult;
    }
    // A null value means a key without separator, recorded as "KEY", while an empty value is
    // recorded as "KEY=". The event is stored before the hook runs, so an entry whose hook throws
    // still shows up in the list. 300 accepts the entry; 303 makes the parser call onError() with
    // that code.
    int32_t onEntry(const IParserCursor& cursor, const std::string& key, const std::string* value) override {
        events.push_back("entry " + at(cursor) + " " + key + (value ? "=" + *value : std::string()));
        if (onEntryHook) onEntryHook(key);
        return key == rejectedKey ? 303 : 300;
    }
    void onError(const IParserCursor& cursor, int32_t code) override {
        events.push_back("error " + at(cursor) + " " + std::to_string(code));
    }

    std::vector<std::string> events;
    bool commentResult = true;
    // No text in these tests contains this key, so a default callback accepts all entries.
    std::string rejectedKey = "\x01";
    std::function<void(const std::string&)> onEntryHook;

private:
    static std::string at(const IParserCursor& cursor) {
        return std::to_string(cursor.line) + ":" + std::to_string(cursor.character);
    }
};

struct Parsed {
    std::vector<std::string> events;
    bool succeeded;
};

// Hands the text directly to parseText(), not through the buffer. The callback is taken by value:
// the events are collected in the copy, so a test must read them from the returned Parsed and not
// from its own object.
Parsed drive(const std::string& text, bool stopOnError = false, bool allowKeysWithoutValue = false,
             RecordingCallback callback = RecordingCallback()) {
    PlainTextFileConfigParser parser(std::make_unique<PlainTextFileConfigParser::StringBuffer>(""));
    parser.setStopOnError(stopOnError);
    parser.setAllowKeysWithoutValue(allowKeysWithoutValue);
    const bool succeeded = parser.parseText(text, callback);
    return {callback.events, succeeded};
}

// Collects the listener's messages.
class MessageList : public IParserErrorListener {
public:
    void reportError(const IParserCursor&, const std::string& message) override { messages.push_back(message); }
    std::vector<std::string> messages;
};

// The first '=' or ':' ends the key and later ones belong to the value: "A:B=C" is key "A" with
// value "B=C", which the recorder prints as "A=B=C". Blanks around key and value are dropped,
// those inside are kept. The column is that of the first non-blank character, so "  KEY" fails at
// 0:2. A '#' starts a comment only as the first non-blank character of a line.
TEST(Parser, EntryForms) {
    const struct {
        const char* line;
        const char* event;
    } cases[] = {
        {"KEY=", "entry 0:0 KEY="},
        {"A:B=C", "entry 0:0 A=B=C"},
        {"A=B:C", "entry 0:0 A=B:C"},
        {"  KEY  =  some value  ", "entry 0:2 KEY=some value"},
        {"\tK\t:\tv\t", "entry 0:1 K=v"},
        {"KEY=1 # note", "entry 0:0 KEY=1 # note"},
        {"in ner key = v", "entry 0:0 in ner key=v"},
        {"\xEF\xBB\xBFKEY=1", "entry 0:0 \xEF\xBB\xBFKEY=1"},  // no byte-order mark handling
        {"# comment", "comment 0:0 # comment"},
        {"   #x=1", "comment 0:3 #x=1"},
        {"=value", "error 0:0 302"},
        {"  :value", "error 0:2 302"},
        {"  KEY", "error 0:2 301"},
    };
    for (const auto& c : cases) EXPECT_THAT(drive(c.line).events, ElementsAre(c.event)) << c.line;
}

TEST(Parser, EmptyAndBlankTextsCallNothing) {
    for (const char* text : {"", "   ", "\t\n \r\n\r", "\n\n\n"}) {
        const Parsed parsed = drive(text);
        EXPECT_THAT(parsed.events, IsEmpty()) << text;
        EXPECT_TRUE(parsed.succeeded);
    }
}

TEST(Parser, LineBreaks) {
    EXPECT_THAT(drive("A=1\r\nB=2\nC=3\rD=4").events,
                ElementsAre("entry 0:0 A=1", "entry 1:0 B=2", "entry 2:0 C=3", "entry 3:0 D=4"));
    EXPECT_THAT(drive("A=1\n\rB=2").events, ElementsAre("entry 0:0 A=1", "entry 2:0 B=2"));
    EXPECT_THAT(drive("A=1\r").events, ElementsAre("entry 0:0 A=1"));
    EXPECT_THAT(drive("\r\r\nX").events, ElementsAre("error 2:0 301"));
}

TEST(Parser, KeysWithoutValue) {
    EXPECT_THAT(drive("/s", false, true).events, ElementsAre("entry 0:0 /s"));
    EXPECT_THAT(drive("  two words  ", false, true).events, ElementsAre("entry 0:2 two words"));
    // A refused key without value still counts as a success.
    RecordingCallback refusing;
    // stopOnError is on as well, so a refusal that counted as an error would show in the result.
    refusing.rejectedKey = "K";
    const Parsed parsed = drive("K", true, true, refusing);
    EXPECT_TRUE(parsed.succeeded);
    EXPECT_THAT(parsed.events, ElementsAre("entry 0:0 K"));
}

// The refused entry is first offered to the callback and then reported, at the same cursor. With
// stopOnError off the parse goes on to OK=1, yet the overall result stays false.
TEST(Parser, RefusedEntriesAndComments) {
    RecordingCallback refusing;
    refusing.rejectedKey = "BAD";
    refusing.commentResult = false;
    const Parsed parsed = drive("  BAD = 1\n# no\nOK=1", false, false, refusing);
    EXPECT_FALSE(parsed.succeeded);
    EXPECT_THAT(parsed.events, ElementsAre("entry 0:2 BAD=1", "error 0:2 303", "comment 1:0 # no",
                                           "error 1:0 305", "entry 2:0 OK=1"));
}

// Lines before the failing one have already reached the callback when the parse stops, so
// discarding them is left to the level above.
TEST(Parser, StopOnErrorEndsAtTheFirstFailedLine) {
    EXPECT_THAT(drive("A=1\nB\nC=3", true).events, ElementsAre("entry 0:0 A=1", "error 1:0 301"));
    EXPECT_THAT(drive("A=1\nB\nC=3", false).events, ElementsAre("entry 0:0 A=1", "error 1:0 301", "entry 2:0 C=3"));
}

// With stopOnError off, an exception from the callback costs only its own line: no error event
// follows, the next line is parsed and the result is false. With it on, the exception leaves
// parseText() unchanged in type.
TEST(Parser, ExceptionsFromTheCallback) {
    RecordingCallback throwing;
    throwing.onEntryHook = [](const std::string& key) {
        if (key == "T") throw std::runtime_error("callback failed");
    };
    const Parsed skipped = drive("T=1\nU=2", false, false, throwing);
    EXPECT_FALSE(skipped.succeeded);
    EXPECT_THAT(skipped.events, ElementsAre("entry 0:0 T=1", "entry 1:0 U=2"));
    EXPECT_THROW(drive("T=1\nU=2", true, false, throwing), std::runtime_error);
}

TEST(ConfigBuilder, MessagesNameTheCodeLineAndFirstColumn) {
    const IParserCursor cursor = [] {
        IParserCursor c;
        c.line = 2;
        c.character = 0;
        return c;
    }();
    const struct {
        int32_t code;
        const char* message;
    } cases[] = {
        {301, "\"Key without value\" at line 3; char 1"}, {302, "\"Empty key\" at line 3; char 1"},
        {303, "\"Invalid key\" at line 3; char 1"},       {304, "\"Invalid value\" at line 3; char 1"},
        {305, "\"Invalid comment\" at line 3; char 1"},   {313, "\"Unknown error\" at line 3; char 1"},
    };
    for (const auto& c : cases) EXPECT_EQ(ConfigBuilder::errorMessage(cursor, c.code), c.message);
}

// The installer's kind of validator and mappers: enumerated keys, an integer and a path key.
struct InstallerRules {
    // Key names are mapped without regard to case onto the spelling registered with the validator.
    // INSTALLDIR needs two registrations, one for its type and one for the rule its path must
    // meet.
    InstallerRules() {
        ConfigValidatorBuilder validatorBuilder;
        KeyMapperBuilder mapperBuilder;
        for (const char* key : {"INSTALL_SILENT", "STATIC"}) {
            for (const FixedValue& value : std::vector<FixedValue>{{"Enable", 1, 1}, {"Disable", 0, 1}})
                validatorBuilder.addFixedValue(key, value);
            mapperBuilder.addMapping(key, key, false);
        }
        validatorBuilder.addType("/lang", kIntValue);
        validatorBuilder.addType("INSTALLDIR", kPathTextValue);
        validatorBuilder.addPath("INSTALLDIR", settings_impl::PathRule::kFromDrive);
        mapperBuilder.addMapping("/lang", "/lang", false);
        mapperBuilder.addMapping("INSTALLDIR", "INSTALLDIR", false);
        validator = validatorBuilder.build();
        mappers = mapperBuilder.build();
    }
    // The parser is given bare pointers to both objects, so the rules must outlive the parse.
    std::unique_ptr<ConfigValidator> validator;
    std::unique_ptr<KeyMapperChain> mappers;
};

struct ParseResult {
    std::unique_ptr<Config> config;
    std::vector<std::string> messages;
};

// Runs a complete parse() and copies the messages out before the local listener goes away. The
// config is null when a stopping parse met an error, so tests that expect one check it first.
ParseResult parseWith(const InstallerRules& rules, const std::string& text, bool stopOnError,
                      bool allowKeysWithoutValue = false) {
    PlainTextFileConfigParser parser(std::make_unique<PlainTextFileConfigParser::StringBuffer>(text));
    MessageList listener;
    parser.setValidator(rules.validator.get());
    parser.setKeyMapper(rules.mappers.get());
    parser.setErrorListener(&listener);
    parser.setStopOnError(stopOnError);
    parser.setAllowKeysWithoutValue(allowKeysWithoutValue);
    ParseResult result;
    result.config = parser.parse();
    result.messages = listener.messages;
    return result;
}

TEST(ConfigBuilder, MapsValidatesAndReports) {
    const InstallerRules rules;
    const ParseResult result = parseWith(rules,
                                         "install_silent=Enable\n"
                                         "STATIC=enable\n"
                                         "  FOO = 1\n"
                                         "/LANG=0x409\n"
                                         "INSTALLDIR=relative\\dir\n"
                                         "installdir=C:\\Q\n"
                                         "   static\n",
                                         false, true);
    ASSERT_TRUE(result.config);
    EXPECT_EQ(result.config->getInt("INSTALL_SILENT"), 1);
    EXPECT_EQ(result.config->getString("INSTALL_SILENT"), "Enable");
    EXPECT_EQ(result.config->getInt("/lang"), 0x409);
    EXPECT_EQ(result.config->getString("INSTALLDIR"), "C:\\Q");
    EXPECT_EQ(result.config->getType("INSTALLDIR"), kPathTextValue);
    EXPECT_FALSE(result.config->hasValue("STATIC"));  // keys without value skip validation
    // A refused line leaves no key behind, so asking for FOO throws, whereas STATIC exists without
    // a value and answers false.
    EXPECT_THROW(result.config->hasValue("FOO"), MissingKeyError);
    EXPECT_THAT(result.messages, ElementsAre("\"Invalid value\" at line 2; char 1", "\"Invalid key\" at line 3; char 3",
                                             "\"Invalid value\" at line 5; char 1"));
}

TEST(ConfigBuilder, LastLineOfAKeyWins) {
    const InstallerRules rules;
    auto config = parseWith(rules, "STATIC=Enable\nSTATIC=Disable", true).config;
    EXPECT_EQ(config->getInt("STATIC"), 0);
    // A later line without value also replaces the earlier one, so the old "Enable" does not
    // remain.
    config = parseWith(rules, "STATIC=Enable\nSTATIC", true, true).config;
    EXPECT_FALSE(config->hasValue("STATIC"));
}

// The same text is parsed twice. Stopping at FOO yields no configuration at all, not even the
// valid STATIC before it; going on keeps the two valid keys.
TEST(Parser, StopOnErrorDiscardsThePartialConfiguration) {
    const InstallerRules rules;
    const ParseResult stopped = parseWith(rules, "STATIC=Enable\nFOO=1\nINSTALL_SILENT=Enable", true);
    EXPECT_EQ(stopped.config, nullptr);
    EXPECT_THAT(stopped.messages, ElementsAre("\"Invalid key\" at line 2; char 1"));

    const ParseResult kept = parseWith(rules, "STATIC=Enable\nFOO=1\nINSTALL_SILENT=Enable", false);
    ASSERT_TRUE(kept.config);
    EXPECT_EQ(kept.config->getKeys().size(), 2u);
}

// Lines "A" and "B" have no separator, so each one leads to a report, and each report throws. A
// stopping parse lets the first exception out. The other parse swallows both and still stores C.
TEST(Parser, ListenerExceptionEndsAStoppingParse) {
    class Throwing : public IParserErrorListener {
    public:
        void reportError(const IParserCursor&, const std::string&) override {
            ++reports;
            throw settings::Exception(313);
        }
        int reports = 0;
    } listener;
    for (bool stop : {true, false}) {
        PlainTextFileConfigParser parser(std::make_unique<PlainTextFileConfigParser::StringBuffer>("A\nB\nC=1"));
        parser.setErrorListener(&listener);
        parser.setStopOnError(stop);
        // One listener serves both rounds, so its count has to start over.
        listener.reports = 0;
        if (stop) {
            EXPECT_THROW(parser.parse(), settings::Exception);
            EXPECT_EQ(listener.reports, 1);
        } else {
            const auto config = parser.parse();
            ASSERT_TRUE(config);
            EXPECT_EQ(config->getString("C"), "1");
            EXPECT_EQ(listener.reports, 2);
        }
    }
}

// parse() does not use up its buffer, so a second call gives the same configuration. Text that is
// not plain fails as a whole with an exception carrying 314, not with a listener message.
TEST(Parser, ParseCanRunAgainAndRejectsTextThatIsNotPlain) {
    PlainTextFileConfigParser parser(std::make_unique<PlainTextFileConfigParser::StringBuffer>("A=1"));
    EXPECT_EQ(parser.parse()->getString("A"), "1");
    EXPECT_EQ(parser.parse()->getString("A"), "1");

    PlainTextFileConfigParser bad(std::make_unique<PlainTextFileConfigParser::StringBuffer>("A=\xFF"));
    try {
        bad.parse();
        FAIL();
    } catch (const settings::Exception& e) {
        EXPECT_EQ(e.code(), 314);
    }
}

// The inner listener is optional: without one the counter only counts.
TEST(ParserErrorCounter, CountsAndForwards) {
    MessageList inner;
    ParserErrorCounter counter(&inner);
    IParserCursor cursor;
    counter.reportError(cursor, "one");
    counter.reportError(cursor, "two");
    EXPECT_EQ(counter.count(), 2u);
    EXPECT_THAT(inner.messages, ElementsAre("one", "two"));
    ParserErrorCounter alone;
    alone.reportError(cursor, "x");
    EXPECT_EQ(alone.count(), 1u);
}

}  // namespace
