/*
 * Tests the conversions between text and numbers or booleans, and the ConfigValue objects built on
 * them. A value carries a type, a payload and a text; it is made either from text, which is
 * converted, or from a payload, for which text is produced if none is given. Text that does not
 * convert or is not valid UTF-8 ends in ConversionError.
 */
#include <gtest/gtest.h>

#include <limits>

#include "settings/ConfigValue.h"
#include "settings/ExceptionCode.h"
#include "settings/ValueConversions.h"

namespace {

using namespace settings_impl;

TEST(ValueConversions, Integers) {
    // The base follows the prefix as in C, leading white space is skipped and reading stops at the
    // first character that does not fit. So "09" gives 0: the zero selects octal, and 9 is no
    // octal digit.
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"42", 42},          {"010", 8},           {"0x1F", 31},        {"0X1f", 31},
        {"-0x10", -16},      {"  42abc", 42},      {"\t\n\v7", 7},      {"-12", -12},
        {"+5", 5},           {"0", 0},             {"-0", 0},           {"09", 0},
        {"0x", 0},           {"2147483647", 2147483647},                {"-2147483648", INT32_MIN},
        {"0x7fffffff", INT32_MAX},                 {"-0x80000000", INT32_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(textToInt(c.text), c.value) << c.text;

    // Either no digit is found or the number leaves the 32-bit range by as little as one.
    // "0x100000000" would become 0 if it were cut to 32 bits, so it has to be refused.
    for (const char* bad : {"abc", "", "   ", "-", "x1", "2147483648", "-2147483649", "0x100000000", " -"})
        EXPECT_THROW(textToInt(bad), ConversionError) << bad;
}

TEST(ValueConversions, Booleans) {
    // Numbers count as true unless they are zero, so "2" and "-1" pass as well as the words.
    for (const char* yes : {"Yes", "TRUE", "true", "yes", "2", "-1", "0x1"}) EXPECT_TRUE(textToBool(yes)) << yes;
    for (const char* no : {"FALSE", "No", "no", "0", "00", "0x0"}) EXPECT_FALSE(textToBool(no)) << no;
    // White space before a word is not skipped, unlike before a number.
    for (const char* bad : {"maybe", "", " yes", "on"}) EXPECT_THROW(textToBool(bad), ConversionError) << bad;
}

TEST(ValueConversions, Reals) {
    EXPECT_DOUBLE_EQ(textToDouble("1.5"), 1.5);
    // Reads -2.5 times 100 and ignores the rest of the text.
    EXPECT_DOUBLE_EQ(textToDouble("  -2.5E2xyz"), -250.0);
    EXPECT_DOUBLE_EQ(textToDouble("7"), 7.0);
    // "1e999" is beyond the range of a double and is refused instead of becoming infinity.
    for (const char* bad : {"abc", "", "1e999", "."}) EXPECT_THROW(textToDouble(bad), ConversionError) << bad;
}

TEST(ValueConversions, PayloadsToText) {
    EXPECT_EQ(intToText(-16), "-16");
    EXPECT_EQ(doubleToText(0.1), "0.1");
    // Six significant digits are kept, so 1234567 is rounded and its text does not convert back to
    // the same number.
    EXPECT_EQ(doubleToText(1234567.0), "1.23457e+06");
    EXPECT_EQ(boolToText(true), "true");
    EXPECT_EQ(boolToText(false), "false");
}

TEST(ConfigValue, FromTextKeepsTheGivenText) {
    const auto integer = ConfigValue::fromText(kIntValue, "0x1F");
    EXPECT_EQ(integer->type(), kIntValue);
    EXPECT_EQ(integer->intValue(), 31);
    // The original spelling survives beside the payload 31; it is not rewritten as "31".
    EXPECT_EQ(integer->text(), "0x1F");

    const auto boolean = ConfigValue::fromText(kBoolValue, "Yes");
    EXPECT_TRUE(boolean->boolValue());
    EXPECT_EQ(boolean->text(), "Yes");

    const auto real = ConfigValue::fromText(kDoubleValue, "2.50");
    EXPECT_DOUBLE_EQ(real->doubleValue(), 2.5);
    EXPECT_EQ(real->text(), "2.50");

    EXPECT_EQ(ConfigValue::fromText(kPathTextValue, "C:\\Q")->type(), kPathTextValue);
    EXPECT_EQ(ConfigValue::fromText(kTextValue, "")->text(), "");
}

TEST(ConfigValue, FromPayloadMakesTextWhenNoneIsGiven) {
    EXPECT_EQ(ConfigValue::fromInt(-3)->text(), "-3");
    EXPECT_EQ(ConfigValue::fromBool(false)->text(), "false");
    EXPECT_EQ(ConfigValue::fromDouble(0.5)->text(), "0.5");
    // The text is passed by pointer so that it can be left out. When given, it is used as it is,
    // even though it does not spell the number.
    const std::string text = "Enable";
    EXPECT_EQ(ConfigValue::fromInt(1, &text)->text(), "Enable");
}

TEST(ConfigValue, Failures) {
    EXPECT_THROW(ConfigValue::fromText(kIntValue, "abc"), ConversionError);
    // Plain text needs no conversion, yet its encoding is checked; the same holds for a text
    // supplied with a payload below.
    EXPECT_THROW(ConfigValue::fromText(kTextValue, "bad\xFF"), ConversionError);
    const std::string notPlain = "\xC3";
    EXPECT_THROW(ConfigValue::fromInt(1, &notPlain), ConversionError);
    // An unknown type must raise a std::runtime_error that is not a settings::Exception. Handlers
    // are tried in order, so the settings one comes first to keep such an exception from passing
    // as the expected kind.
    try {
        ConfigValue::fromText(105, "1");
        FAIL();
    } catch (const settings::Exception&) {
        FAIL() << "not a settings failure";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("unexpected"), std::string::npos);
    }
}

}  // namespace
