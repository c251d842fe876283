#include <gtest/gtest.h>

#include "settings/ConfigValidatorBuilder.h"
#include "settings/ConfigValue.h"
#include "settings/DirnameValidator.h"
#include "settings/ExceptionCode.h"
#include "settings/FixedValueValidator.h"
#include "settings/TypeValidator.h"

namespace {

using namespace settings_impl;
using InvalidValue = ConfigValidator::InavlidValueError;
using InvalidKey = ConfigValidator::InavlidKeyError;

// All four entries share the given flags, so one list serves the case-sensitive and the
// case-insensitive tests.
std::vector<FixedValue> enableDisable(int32_t flags) {
    return {{"Enable", 1, flags}, {"Disable", 0, flags}, {"1", 1, flags}, {"0", 0, flags}};
}

TEST(TypeValidator, ConvertsOrRefuses) {
    // A leading zero means octal, hence 8 and not 10.
    EXPECT_EQ(TypeValidator(kIntValue).validate("010")->intValue(), 8);
    // This type only labels the text as a path. Checking its form is the job of DirnameValidator.
    EXPECT_EQ(TypeValidator(kPathTextValue).validate("anything")->type(), kPathTextValue);
    EXPECT_TRUE(TypeValidator(kBoolValue).validate("yes")->boolValue());
    EXPECT_DOUBLE_EQ(TypeValidator(kDoubleValue).validate("1.25")->doubleValue(), 1.25);
    EXPECT_THROW(TypeValidator(kIntValue).validate("abc"), ConversionError);

    // Only a boolean may come without text, and then has no value.
    EXPECT_EQ(TypeValidator(kBoolValue).validate(nullptr), nullptr);
    // For these types a missing text is refused as an invalid value before any conversion is
    // tried.
    for (int32_t type : {kPathTextValue, kIntValue, kDoubleValue})
        EXPECT_THROW(TypeValidator(type).validate(nullptr), InvalidValue) << type;
}

TEST(DirnameValidator, RequiresAPathFromADrive) {
    const DirnameValidator strict(PathRule::kFromDrive);
    for (const char* good : {"C:\\Q", "c:/x/y", "Z:", "C:\\a\\..\\b", "C:\\Program Files\\Quor"}) {
        const auto value = strict.validate(good);
        EXPECT_EQ(value->type(), kPathTextValue) << good;
        EXPECT_EQ(value->text(), good);
    }
    for (const char* notFromDrive : {"relative\\dir", "", "\\\\server\\share", "/abs", "./x"})
        EXPECT_THROW(strict.validate(notFromDrive), InvalidValue) << notFromDrive;
    EXPECT_THROW(strict.validate("C:\\a?b"), settings::Exception);
    EXPECT_THROW(strict.validate("1:\\x"), settings::Exception);
    EXPECT_THROW(strict.validate("C:\\CON\\x"), settings::Exception);
    EXPECT_THROW(strict.validate(std::string(300, 'a').c_str()), settings::Exception);
    EXPECT_THROW(strict.validate(nullptr), InvalidValue);

    const DirnameValidator any(PathRule::kAny);
    EXPECT_EQ(any.validate("relative?\\dir")->text(), "relative?\\dir");
    EXPECT_THROW(any.validate(nullptr), InvalidValue);
}

// A file may lie on a share beside the installer: "\\server\share\...", kept as given.
TEST(DirnameValidator, APathOnAShareWhereTheKeyTakesOne) {
    const DirnameValidator shared(PathRule::kFromDriveOrShare);
    for (const char* good : {"C:\\Q\\quor.cfg", "\\\\fileserver\\deploy\\quor\\quor.cfg", "//fileserver/deploy/q.cfg",
                             "\\\\srv\\share", "\\\\srv\\share\\a\\..\\b.cfg", "\\\\s\xC3\xA9rver\\\xE5\xBC\xA0\\f"})
        EXPECT_EQ(shared.validate(good)->text(), good) << good;
    for (const char* notOnShare : {"\\\\server", "\\\\server\\", "\\\\\\share\\f", "\\\\.\\pipe\\x", "\\\\..\\s\\f",
                                   "\\\\srv\\.\\f", "\\single", "relative\\f", ""})
        EXPECT_THROW(shared.validate(notOnShare), InvalidValue) << notOnShare;
    // Device paths and names a path may not hold are refused by the path's own checks.
    for (const char* invalid : {"\\\\?\\C:\\x", "\\\\srv\\share\\a|b", "\\\\srv\\share\\CON"})
        EXPECT_THROW(shared.validate(invalid), settings::Exception) << invalid;
    EXPECT_THROW(DirnameValidator(PathRule::kFromDrive).validate("\\\\srv\\share\\f"), InvalidValue);
}

TEST(FixedValueValidator, CaseSearchOrderAndKeptText) {
    const FixedValueValidator sensitive(enableDisable(FixedValue::kCaseSensitive));
    const auto disabled = sensitive.validate("Disable");
    EXPECT_EQ(disabled->type(), kIntValue);
    EXPECT_EQ(disabled->intValue(), 0);
    EXPECT_EQ(disabled->text(), "Disable");
    EXPECT_THROW(sensitive.validate("enable"), InvalidValue);
    // Texts are compared whole: a leading space is not skipped, unlike in the conversion to an
    // integer.
    EXPECT_THROW(sensitive.validate(" Enable"), InvalidValue);
    EXPECT_THROW(sensitive.validate(nullptr), InvalidValue);

    const FixedValueValidator insensitive(enableDisable(0));
    const auto enabled = insensitive.validate("ENABLE");
    EXPECT_EQ(enabled->intValue(), 1);
    // By default the value keeps the text that was given, not the spelling of the matching entry.
    EXPECT_EQ(enabled->text(), "ENABLE");

    // This flag reverses that: "vh" matches without regard to case, and the value carries the
    // entry's "VH".
    const FixedValueValidator ownText({{"VH", 4, FixedValue::kKeepOwnText}});
    EXPECT_EQ(ownText.validate("vh")->text(), "VH");

    // Searched from the last entry: a later entry of the same text wins.
    const FixedValueValidator repeated({{"x", 1, 0}, {"X", 2, 0}});
    EXPECT_EQ(repeated.validate("x")->intValue(), 2);
}

TEST(ConfigValidator, KnownUnknownAndReplacedValidators) {
    ConfigValidator strict(false);
    strict.setValidator("N", std::make_unique<TypeValidator>(kIntValue));
    EXPECT_EQ(strict.makeValue("N", "5")->intValue(), 5);
    // Keys are compared with their case. Accepting other spellings is left to the key mappers,
    // which act before this step.
    EXPECT_THROW(strict.makeValue("n", "5"), InvalidKey);
    EXPECT_THROW(strict.makeValue("OTHER", "5"), InvalidKey);
    // A second validator for the same key replaces the first, so "5" now fails because it is not
    // in the list, although it is an integer.
    strict.setValidator("N", std::make_unique<FixedValueValidator>(enableDisable(1)));
    EXPECT_THROW(strict.makeValue("N", "5"), InvalidValue);

    const ConfigValidator open(true);
    // An unregistered key is accepted here and its value stays plain text.
    const auto value = open.makeValue("ANY", "text");
    EXPECT_EQ(value->type(), kTextValue);
    EXPECT_EQ(value->text(), "text");
}

TEST(ConfigValidatorBuilder, OneKindOfRegistrationPerKey) {
    ConfigValidatorBuilder builder;
    builder.addType("LEVEL", kIntValue);
    for (const FixedValue& value : std::vector<FixedValue>{{"L", 1, 1}, {"M", 2, 1}, {"L", 5, 1}})
        builder.addFixedValue("LEVEL", value);
    builder.addFixedValue("DIR", {"x", 1, 1});
    builder.addPath("DIR", PathRule::kFromDrive);
    builder.addPath("COUNT", PathRule::kFromDrive);
    builder.addType("COUNT", kIntValue);  // a type does not remove a path registration
    builder.addFixedValue("SWITCH", {"on", 1, 1});
    builder.addType("SWITCH", kBoolValue);
    auto validator = builder.build();

    EXPECT_FALSE(validator->acceptUnknownKeys());
    EXPECT_EQ(validator->makeValue("LEVEL", "L")->intValue(), 5);  // same text replaced its value
    EXPECT_EQ(validator->makeValue("LEVEL", "M")->intValue(), 2);
    EXPECT_THROW(validator->makeValue("LEVEL", "3"), InvalidValue);
    EXPECT_EQ(validator->makeValue("DIR", "C:\\d")->type(), kPathTextValue);
    EXPECT_EQ(validator->makeValue("COUNT", "C:\\d")->type(), kPathTextValue);  // path built after types
    EXPECT_TRUE(validator->makeValue("SWITCH", "yes")->boolValue());
    EXPECT_THROW(validator->makeValue("OTHER", "1"), InvalidKey);
}

TEST(ConfigValidatorBuilder, TextKeysFallAwayWhenUnknownKeysAreAccepted) {
    ConfigValidatorBuilder builder;
    builder.addType("T", kTextValue);
    builder.addType("N", kIntValue);
    // Set after both registrations, so the result can't depend on the flag being known when a key
    // is added.
    builder.setAcceptUnknownKeys(true);
    auto validator = builder.build();
    EXPECT_TRUE(validator->acceptUnknownKeys());
    // Only N remains. T needs no entry, because an accepted unknown key becomes plain text anyway,
    // while N still has to enforce its integer.
    EXPECT_EQ(validator->size(), 1u);
    EXPECT_EQ(validator->makeValue("T", "x")->type(), kTextValue);
    EXPECT_THROW(validator->makeValue("N", "x"), ConversionError);
}

}  // namespace
