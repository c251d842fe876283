/*
 * Exercises the settings library through its table of functions, as a client would: create
 * builders, build a validator and mappers, load text into a context, then read, merge, walk or
 * remove keys. Calls return a status code, with 0 for success, and deliver results through
 * pointers. ApiFixture supplies the table, a context and short helpers such as load(), keys() and
 * readString(). Objects obtained from a create or build function are given back through the
 * matching destroy function. Tests that expect messages on the standard error stream redirect it
 * for their duration.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

#ifdef _WIN32
#include <io.h>
// Windows names the descriptor functions with a leading underscore. These macros let StderrCapture
// be written once for both hosts.
#define QRT_DUP _dup
#define QRT_DUP2 _dup2
#define QRT_CLOSE _close
#define QRT_FILENO _fileno
#else
#include <unistd.h>
#define QRT_DUP dup
#define QRT_DUP2 dup2
#define QRT_CLOSE close
#define QRT_FILENO fileno
#endif

#include "ApiFixture.h"

namespace {

using settings_test::ApiFixture;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::IsEmpty;

// Adds nothing to the fixture; it only gives the tests their suite name.
class SettingsApi : public ApiFixture {};

// Builds the installer's kind of rules through the table: enumerated keys, an integer, a
// fixed-value key with letters, path keys, and case-insensitive mappings of every key.
struct InstallerRules {
    // The reference to the table is kept because the destructor needs it, so the table must
    // outlive this object. EXPECT is used throughout since the fatal ASSERT macros cannot be used
    // in a constructor.
    explicit InstallerRules(const settings_api& api) : api(api) {
        auto* validatorBuilder = api.createValidatorBuilder();
        auto* mapperBuilder = api.createKeyMapperBuilder();
        const settings_fixed_value enable[] = {{"Enable", 1, 1}, {"Disable", 0, 1}, {"1", 1, 1}, {"0", 0, 1}};
        for (const char* key : {"INSTALL_SILENT", "STATIC", "AUTO_UPDATE"}) {
            EXPECT_EQ(api.addFixedValues(validatorBuilder, key, enable, 4), 0);
            EXPECT_EQ(api.addKeyMapping(mapperBuilder, key, key, 0), 0);
        }
        EXPECT_EQ(api.addIntKey(validatorBuilder, "/lang"), 0);
        // This key is registered as an integer and then given a list of fixed values. The list
        // decides: "VH" is read as 4, while "5" is refused although it is an integer.
        EXPECT_EQ(api.addIntKey(validatorBuilder, "WEB_QUOR_SECURITY_LEVEL"), 0);
        const settings_fixed_value levels[] = {{"1", 1, 1}, {"L", 1, 1}, {"H", 3, 1}, {"VH", 4, 1}};
        EXPECT_EQ(api.addFixedValues(validatorBuilder, "WEB_QUOR_SECURITY_LEVEL", levels, 4), 0);
        for (const char* key : {"INSTALLDIR", "COUNTRYOVERRIDE"}) EXPECT_EQ(api.addPathTextKey(validatorBuilder, key), 0);
        // Only INSTALLDIR gets a path rule on top of its text type; COUNTRYOVERRIDE is left
        // without one.
        EXPECT_EQ(api.addPathKey(validatorBuilder, "INSTALLDIR", 0), 0);
        for (const char* key : {"/lang", "WEB_QUOR_SECURITY_LEVEL", "INSTALLDIR", "COUNTRYOVERRIDE"})
            EXPECT_EQ(api.addKeyMapping(mapperBuilder, key, key, 0), 0);
        EXPECT_EQ(api.setAcceptUnknownKeys(validatorBuilder, 0), 0);
        EXPECT_EQ(api.buildValidator(validatorBuilder, &validator), 0);
        EXPECT_EQ(api.buildKeyMappers(mapperBuilder, &mappers), 0);
        // The validator and the mappers do not depend on their builders, which can go as soon as
        // both are built.
        api.destroyValidatorBuilder(validatorBuilder);
        api.destroyKeyMapperBuilder(mapperBuilder);
    }
    ~InstallerRules() {
        api.destroyValidator(validator);
        api.destroyKeyMappers(mappers);
    }
    const settings_api& api;
    settings_impl::ConfigValidator* validator = nullptr;
    settings_impl::KeyMapperChain* mappers = nullptr;
};

// Captures what is written to the standard error stream while it lives: its descriptor points
// at a temporary file meanwhile.
class StderrCapture {
public:
    // Pending output is flushed first so that it reaches the real stream and not the capture. The
    // duplicate descriptor keeps the real stream open while its number is redirected. If no
    // temporary file can be made, nothing is redirected and text() returns a marker that matches
    // no expected output.
    StderrCapture() : file_(std::tmpfile()) {
        std::fflush(stderr);
        saved_ = QRT_DUP(QRT_FILENO(stderr));
        if (file_) QRT_DUP2(QRT_FILENO(file_), QRT_FILENO(stderr));
    }
    // The order matters: flush while the stream still points at the file, then restore the
    // descriptor, then close the duplicate and the file. Flushing after the restore would let
    // captured text escape to the real stream.
    ~StderrCapture() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            QRT_DUP2(saved_, QRT_FILENO(stderr));
            QRT_CLOSE(saved_);
        }
        if (file_) std::fclose(file_);
    }
    // After the redirection both streams share one file position. Rewinding moves it to the start,
    // and reading up to the end brings it back to where further output continues.
    std::string text() const {
        std::fflush(stderr);
        std::string text;
        if (!file_) return "<no temporary file>";
        std::rewind(file_);
        char buffer[512];
        size_t count;
        while ((count = std::fread(buffer, 1, sizeof buffer, file_)) > 0) text.append(buffer, count);
        // Windows writes the stream in text mode: line ends arrive as CR LF.
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        return text;
    }

private:
    std::FILE* file_;
    int saved_ = -1;
};

TEST_F(SettingsApi, EverySlotIsSet) {
    // Views the table as an array of pointers, which holds only while it consists of nothing but
    // pointer-sized function slots.
    const void* const* slots = reinterpret_cast<const void* const*>(&api);
    for (size_t slot = 0; slot < sizeof(api) / sizeof(void*); ++slot) EXPECT_NE(slots[slot], nullptr) << slot;
}

TEST_F(SettingsApi, NullArgumentsGive300AndDoNothing) {
    const char* text = nullptr;
    int flag = 0;
    int32_t number = 0;
    double real = 0;
    const unsigned* lines = nullptr;
    unsigned count = 0;
    // Each call lacks at least one required argument, often just one, so that a check of the
    // others cannot hide it. The results are gathered first and compared in a loop that prints the
    // index of a failing call.
    const int32_t results[] = {
        api.getConfigPath(nullptr, &text),      api.getConfigPath(context, nullptr),
        api.loadText(context, nullptr, nullptr, nullptr, 1, 0),
        api.loadText(nullptr, "A=1", nullptr, nullptr, 1, 0),
        api.loadFile(context, nullptr, nullptr, nullptr, 1, 0),
        api.mergeContext(context, nullptr),     api.getErrorLines(context, &lines, nullptr),
        api.getErrorLines(context, nullptr, &count),
        api.saveFile(context, nullptr),         api.isEmpty(context, nullptr),
        api.equals(context, nullptr, &flag),    api.equals(context, context, nullptr),
        api.forEachKey(context, nullptr, nullptr),
        api.readString(context, nullptr, &text), api.readString(context, "A", nullptr),
        api.readBool(context, "A", nullptr),    api.readInt(context, nullptr, &number),
        api.readDouble(nullptr, "A", &real),    api.removeKey(context, nullptr),
        api.buildValidator(nullptr, nullptr),   api.addPathTextKey(nullptr, "K"),
        api.addIntKey(nullptr, "K"),            api.addBoolKey(nullptr, "K"),
        api.addDoubleKey(nullptr, "K"),         api.setAcceptUnknownKeys(nullptr, 1),
        api.addFixedValues(nullptr, "K", nullptr, 0), api.addPathKey(nullptr, "K", 0),
        api.buildKeyMappers(nullptr, nullptr),  api.addKeyMapping(nullptr, "a", "b", 0),
        api.containsKey(nullptr, "A", &flag),   api.containsKey(context, nullptr, &flag),
        api.containsKey(context, "A", nullptr),
    };
    for (size_t i = 0; i < sizeof(results) / sizeof(results[0]); ++i) EXPECT_EQ(results[i], 300) << i;

    auto* builder = api.createValidatorBuilder();
    // With count 1 only the good entry is offered, so the null key is what fails. With count 2 the
    // entry without text fails the call. A null array is accepted when the count is 0, as there is
    // nothing to read from it.
    const settings_fixed_value noText[] = {{"ok", 1, 1}, {nullptr, 0, 0}};
    EXPECT_EQ(api.addFixedValues(builder, nullptr, noText, 1), 300);
    EXPECT_EQ(api.addFixedValues(builder, "K", nullptr, 1), 300);
    EXPECT_EQ(api.addFixedValues(builder, "K", noText, 2), 300);
    EXPECT_EQ(api.addFixedValues(builder, "K", nullptr, 0), 0);
    api.destroyValidatorBuilder(builder);
    EXPECT_EQ(keys(), std::vector<std::string>());
}

TEST_F(SettingsApi, LoadAndReadWithoutValidator) {
    // Without a validator the values have no declared type and each read call interprets the text:
    // "1" serves as integer and as true, and "yes" as true. Text that does not fit gives 302, even
    // when it is empty; a missing key gives 303.
    ASSERT_EQ(load("A=1\nT=yes\nR=2.5\nE=\n"), 0);
    int32_t number = 0;
    int flag = 0;
    double real = 0;
    EXPECT_EQ(api.readInt(context, "A", &number), 0);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(api.readBool(context, "A", &flag), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(api.readBool(context, "T", &flag), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(api.readDouble(context, "R", &real), 0);
    EXPECT_DOUBLE_EQ(real, 2.5);
    EXPECT_EQ(readString("E"), "");
    EXPECT_EQ(api.readInt(context, "T", &number), 302);
    EXPECT_EQ(api.readInt(context, "E", &number), 302);
    EXPECT_EQ(api.readInt(context, "MISSING", &number), 303);
    EXPECT_EQ(api.readBool(context, "MISSING", &flag), 303);
    EXPECT_EQ(readString("MISSING"), "<303>");
}

TEST_F(SettingsApi, KeysWithoutValueReadAsTrue) {
    // The bare key is a failed line unless the last argument allows it. Once stored, it reads as
    // true, while reading it as text or as an integer gives 301. The readString() helper shows a
    // failure as the code in angle brackets.
    EXPECT_EQ(load("/s", true, false), 313);
    ASSERT_EQ(load("/s", true, true), 0);
    int flag = 0;
    EXPECT_EQ(api.readBool(context, "/s", &flag), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(readString("/s"), "<301>");
    int32_t number = 0;
    EXPECT_EQ(api.readInt(context, "/s", &number), 301);
}

TEST_F(SettingsApi, MalformedLinesWithAndWithoutStopOnError) {
    StderrCapture errors;
    EXPECT_EQ(load("A=1\nB\nC=3\n=x\nD=4", false), 313);
    EXPECT_THAT(errorLines(), ElementsAre(1u, 3u));
    EXPECT_THAT(keys(), ElementsAre("A", "C", "D"));
    EXPECT_EQ(errors.text(), "Error reading config file: \"Key without value\" at line 2; char 1\n"
                             "Error reading config file: \"Empty key\" at line 4; char 1\n");

    EXPECT_EQ(load("E=5\nF\nG=7\n=x", true), 313);
    EXPECT_THAT(errorLines(), ElementsAre(1u));
    EXPECT_THAT(keys(), ElementsAre("A", "C", "D"));  // nothing of the failed text

    EXPECT_EQ(load("H=8"), 0);
    EXPECT_THAT(errorLines(), IsEmpty());  // describes the last load only
}

// Bytes that are not plain text fail the whole load before a line is stored. That holds without
// stopOnError too, so B does not appear in the second case.
TEST_F(SettingsApi, BufferFailuresLeaveTheConfigurationAlone) {
    ASSERT_EQ(load("A=1"), 0);
    EXPECT_EQ(load("B=\xFF"), 314);
    EXPECT_EQ(load("B=2\xC3", false), 314);
    EXPECT_THAT(keys(), ElementsAre("A"));
}

TEST_F(SettingsApi, InstallerRules) {
    const InstallerRules rules(api);
    const auto loadRules = [&](const std::string& text, bool stop = true, bool allow = false) {
        return load(text, stop, allow, rules.validator, rules.mappers);
    };
    StderrCapture quiet;
    // Each key is stored in its registered spelling, whatever the case in the text. The list is
    // sorted by character, which puts "/lang" before the letters.
    ASSERT_EQ(loadRules("install_silent=Enable\nWeb_Quor_Security_Level=VH\n/LANG=1031\nINSTALLDIR=C:\\Q"), 0);
    EXPECT_THAT(keys(), ElementsAre("/lang", "INSTALLDIR", "INSTALL_SILENT", "WEB_QUOR_SECURITY_LEVEL"));
    int32_t number = 0;
    EXPECT_EQ(api.readInt(context, "WEB_QUOR_SECURITY_LEVEL", &number), 0);
    EXPECT_EQ(number, 4);
    EXPECT_EQ(api.readInt(context, "/lang", &number), 0);
    EXPECT_EQ(number, 1031);
    int flag = 0;
    EXPECT_EQ(api.readBool(context, "INSTALL_SILENT", &flag), 301);  // enumerated: integers only
    EXPECT_EQ(api.readInt(context, "INSTALL_SILENT", &number), 0);
    EXPECT_EQ(number, 1);

    const struct {
        const char* text;
        unsigned line;
    } refused[] = {
        {"INSTALL_SILENT=enable", 0},  {"STATIC=Enable\nFOO=1", 1},      {"INSTALLDIR=relative\\dir", 0},
        {"INSTALLDIR=C:\\a?b", 0},     {"/lang=abc", 0},       {"WEB_QUOR_SECURITY_LEVEL=5", 0},
        {"\n\nSTATIC", 2},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(loadRules(c.text), 313) << c.text;
        EXPECT_THAT(errorLines(), ElementsAre(c.line)) << c.text;
    }
    // The value from the first load has survived all the refused ones.
    EXPECT_EQ(readString("INSTALL_SILENT"), "Enable");
    // Once keys without value are allowed, STATIC skips its list of values and reads as true,
    // unlike INSTALL_SILENT above, whose stored value is an integer.
    EXPECT_EQ(loadRules("STATIC", true, true), 0);
    EXPECT_EQ(api.readBool(context, "STATIC", &flag), 0);
    EXPECT_EQ(flag, 1);
}

TEST_F(SettingsApi, MergeRemoveEqualsAndEmpty) {
    settings_impl::Context* other = api.createContext();
    int flag = -1;
    EXPECT_EQ(api.isEmpty(context, &flag), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(api.equals(context, other, &flag), 0);
    EXPECT_EQ(flag, 1);

    ASSERT_EQ(load("A=1\nB=2"), 0);
    ASSERT_EQ(api.loadText(other, "B=3\nC", nullptr, nullptr, 1, 1), 0);
    EXPECT_EQ(api.equals(context, other, &flag), 0);
    EXPECT_EQ(flag, 0);
    // The merged-in context wins for shared keys, so B changes from 2 to 3, and it is not changed
    // itself. C arrives without a value.
    EXPECT_EQ(api.mergeContext(context, other), 0);
    EXPECT_EQ(readString("B"), "3");
    EXPECT_THAT(keys(), ElementsAre("A", "B", "C"));
    EXPECT_THAT(keys(other), ElementsAre("B", "C"));

    // Without A both contexts hold B=3 and a bare C, so they compare equal below. Removing a key
    // that is gone gives 303.
    EXPECT_EQ(api.removeKey(context, "A"), 0);
    EXPECT_EQ(api.removeKey(context, "A"), 303);
    EXPECT_EQ(api.equals(context, other, &flag), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(api.equals(context, context, &flag), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(api.isEmpty(context, &flag), 0);
    EXPECT_EQ(flag, 0);
    api.destroyContext(other);
}

TEST_F(SettingsApi, ForEachKeyWalksACopyOfTheKeys) {
    ASSERT_EQ(load("B=2\nA=1\nC=3"), 0);
    struct Walk {
        const settings_api* api;
        std::vector<std::string> seen;
    } walk{&api, {}};
    // Removing keys while walking must neither skip nor break the walk.
    EXPECT_EQ(api.forEachKey(
                  context,
                  [](settings_impl::Context* context, unsigned count, unsigned index, const char* key, void* data) {
                      // The lambda captures nothing so that it can be passed as a plain function
                      // pointer; its state travels through the data pointer instead.
                      auto* walk = static_cast<Walk*>(data);
                      walk->seen.push_back(std::to_string(index) + "/" + std::to_string(count) + " " + key);
                      walk->api->removeKey(context, key);
                  },
                  &walk),
              0);
    // The count stays 3 and the index keeps rising although the context shrinks with each call.
    EXPECT_THAT(walk.seen, ElementsAre("0/3 A", "1/3 B", "2/3 C"));
    EXPECT_THAT(keys(), IsEmpty());
}

TEST_F(SettingsApi, ContainsKeyFindsKeysWithAndWithoutValue) {
    ASSERT_EQ(api.loadText(context, "B=2\nFLAG\nA=1", nullptr, nullptr, 1, 1), 0);
    // The answer is 0 for an absent key, 1 for a key with a value and 2 for one without. Absence
    // is not a failure: the call still returns 0. Names are compared whole and by case, so "a" and
    // "FLA" are not found.
    const struct {
        const char* key;
        int found;
    } cases[] = {{"A", 1}, {"B", 1}, {"FLAG", 2}, {"a", 0}, {"C", 0}, {"", 0}, {"FLA", 0}};
    for (const auto& c : cases) {
        // Starting from -1 shows that the call also writes the 0 for absent keys.
        int found = -1;
        EXPECT_EQ(api.containsKey(context, c.key, &found), 0) << c.key;
        EXPECT_EQ(found, c.found) << c.key;
    }
}

TEST_F(SettingsApi, RuntimeFilePathIsInTheCommonApplicationDataFolder) {
    const char* path = nullptr;
    ASSERT_EQ(api.getConfigPath(context, &path), 0);
    // Only the end of the path is compared, because the folder in front of it depends on the host.
    EXPECT_THAT(path, EndsWith("\\Ostrane\\Quor\\quor.settings.cfg"));
}

TEST_F(SettingsApi, BuildersRegisterAndBuild) {
    auto* builder = api.createValidatorBuilder();
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(api.addBoolKey(builder, "B"), 0);
    EXPECT_EQ(api.addDoubleKey(builder, "D"), 0);
    // Rule 1 accepts "rel?", a relative path with a question mark; rule 0, used by InstallerRules,
    // refuses both.
    EXPECT_EQ(api.addPathKey(builder, "ANY", 1), 0);
    // Lets OTHER through, which is not registered. Registered keys are still checked, as the
    // refused "D=abc" shows.
    EXPECT_EQ(api.setAcceptUnknownKeys(builder, 1), 0);
    settings_impl::ConfigValidator* validator = nullptr;
    EXPECT_EQ(api.buildValidator(builder, &validator), 0);
    api.destroyValidatorBuilder(builder);

    StderrCapture quiet;
    EXPECT_EQ(load("B=no\nD=0.25\nANY=rel?\nOTHER=x", true, false, validator), 0);
    int flag = 1;
    double real = 0;
    EXPECT_EQ(api.readBool(context, "B", &flag), 0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(api.readDouble(context, "D", &real), 0);
    EXPECT_DOUBLE_EQ(real, 0.25);
    EXPECT_EQ(readString("ANY"), "rel?");
    EXPECT_EQ(readString("OTHER"), "x");
    EXPECT_EQ(load("D=abc", true, false, validator), 313);
    api.destroyValidator(validator);
}

TEST_F(SettingsApi, DestroyIgnoresNullAndForeignHandles) {
    api.destroyContext(nullptr);
    api.destroyValidator(nullptr);
    api.destroyValidatorBuilder(nullptr);
    api.destroyKeyMappers(nullptr);
    api.destroyKeyMapperBuilder(nullptr);

    settings_impl::Context* other = api.createContext();
    api.destroyContext(other);
    api.destroyContext(other);  // already destroyed: ignored, not freed twice
    int local = 0;
    // Neither pointer is a validator or mapper handle: one is the address of a local variable, the
    // other a live object of another kind. Both calls must leave the memory alone.
    api.destroyKeyMappers(reinterpret_cast<settings_impl::KeyMapperChain*>(&local));
    api.destroyValidator(reinterpret_cast<settings_impl::ConfigValidator*>(context));
    EXPECT_EQ(load("A=1"), 0);  // the context survived being passed as a validator
}

}  // namespace
