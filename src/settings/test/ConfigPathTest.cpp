#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "settings/ConfigPath.h"
#include "settings/Exception.h"

namespace {

using settings_impl::ConfigPath;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::string repeated(const std::string& character, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += character;
    return text;
}

// Returns 0 when construction succeeds. Only settings::Exception is turned into a code; another
// exception type would leave the helper and fail the calling test.
int32_t checkCode(const std::string& text) {
    try {
        ConfigPath{text};
    } catch (const settings::Exception& e) {
        return e.code();
    }
    return 0;
}

// The constructor is inside the try as well, so a refusal at either stage yields its code. The
// table in Checks shows that a '..' step passes construction.
int32_t canonicalCode(const std::string& text) {
    try {
        ConfigPath(text).makeCanonical();
    } catch (const settings::Exception& e) {
        return e.code();
    }
    return 0;
}

TEST(ConfigPath, Checks) {
    const struct {
        std::string text;
        int32_t code;
    } cases[] = {
        {"", 0},
        {"C:\\Program Files\\Quor\\quor.settings.cfg", 0},
        {"C:/x/./y", 0},
        {"relative\\dir", 0},
        {"C:\\con\\x", 0},                      // reserved names are upper case only
        {"C:\\CONSOLE\\COM10", 0},
        {"C:\\a\\..\\b", 0},
        {"\\\\server\\share\\f", 0},
        {"C:\\caf\xC3\xA9", 0},
        {"C:\\CON", 311},
        {"NUL\\x", 311},
        {"C:\\a\\COM1\\b", 311},
        {"C:\\LPT9", 311},
        {"C:\\a?b", 311},
        {"C:\\a*", 311},
        {"C:\\<a>", 311},
        {"C:\\a|b", 311},
        {"C:\\\"a\"", 311},
        {"C:\\a:b", 311},
        {"C:\\a\tb", 311},
        {std::string("C:\\a\0b", 6), 311},
        {"1:\\x", 311},                         // not a drive, so its ':' is checked
        {"x\\C:", 311},                         // a drive only counts as the first component
        {"C:\\bad\xFF", 312},
        {"C:\\cut\xC3", 312},
        {"C:\\" + std::string(256, 'a'), 0},   // 259 units
        {"C:\\" + std::string(257, 'a'), 310},  // 260 units
        // Lengths are counted as the system counts the wide path, not in bytes.
        {"C:\\" + repeated("\xE5\xBC\xA0", 86), 0},     // 261 bytes, 89 units
        {"C:\\" + repeated("\xE5\xBC\xA0", 256), 0},    // 771 bytes, 259 units
        {"C:\\" + repeated("\xE5\xBC\xA0", 257), 310},  // 260 units
        {"C:\\" + repeated("\xC5\x81", 257), 310},       // 260 units
        {"C:\\" + repeated("\xF0\x9F\x98\x80", 128), 0},    // a surrogate pair each: 259 units
        {"C:\\" + repeated("\xF0\x9F\x98\x80", 129), 310},  // 261 units
        {std::string(300, '?'), 310},           // length is checked before components
        {"C:\\over\xC0\x80long", 200},          // plain text, but no valid UTF-8 for the system
    };
    for (const auto& c : cases) EXPECT_EQ(checkCode(c.text), c.code) << c.text;
}

TEST(ConfigPath, ComponentsAndDrives) {
    // A '.' component is dropped, but a doubled or trailing separator leaves an empty component,
    // so these positions are not lost.
    EXPECT_THAT(ConfigPath::components("C:\\a/./b\\\\c\\"), ElementsAre("C:", "a", "b", "", "c", ""));
    EXPECT_THAT(ConfigPath::components("."), IsEmpty());
    EXPECT_THAT(ConfigPath::components(""), IsEmpty());
    EXPECT_THAT(ConfigPath::components("/x"), ElementsAre("", "x"));
    for (const char* drive : {"C:", "z:", "A:"}) EXPECT_TRUE(ConfigPath::isDrive(drive)) << drive;
    for (const char* other : {"C", "1:", "CC:", ":C", "\xC3:", "C:\\", ""}) EXPECT_FALSE(ConfigPath::isDrive(other)) << other;
}

TEST(ConfigPath, CanonicalFormOfPathsFromADrive) {
    // Each '..' removes the nearest component before it: in C:\a\b\..\..\c the first removes b and
    // the second a, which leaves C:/c. The case of the drive letter and a trailing separator are
    // kept.
    const struct {
        const char* text;
        const char* canonical;
    } cases[] = {
        {"C:\\a\\..\\b", "C:/b"},
        {"C:/x/./y", "C:/x/y"},
        {"C:\\a\\b\\..\\..\\c", "C:/c"},
        {"c:\\Program Files\\Quor\\", "c:/Program Files/Quor/"},
        {"C:\\a\\b\\c\\..", "C:/a/b"},
        {"C:", "C:"},
    };
    for (const auto& c : cases) {
        const ConfigPath canonical = ConfigPath(c.text).makeCanonical();
        EXPECT_EQ(canonical.text(), c.canonical) << c.text;
        EXPECT_TRUE(canonical.canonical());
        EXPECT_EQ(canonical.makeCanonical().text(), canonical.text());
    }
    EXPECT_FALSE(ConfigPath("C:\\a").canonical());
}

TEST(ConfigPath, ClimbingAboveTheDriveIsRefused) {
    // In C:\a\..\..\x the first '..' uses up a, and the second finds only the drive.
    for (const char* text : {"C:\\..\\..\\x", "C:\\..", "C:\\a\\..\\..\\x", "C:/./../x"})
        EXPECT_EQ(canonicalCode(text), 311) << text;
}

// A path on a share keeps its server and share: the current folder has no part in it, and no
// ".." climbs above the share. Two separators that name no share are no path.
TEST(ConfigPath, CanonicalFormOfPathsOnAShare) {
    const struct {
        const char* text;
        const char* canonical;
    } cases[] = {
        {"\\\\fileserver\\deploy\\quor\\quor.cfg", "//fileserver/deploy/quor/quor.cfg"},
        {"//srv/share/a/./b/../c.cfg", "//srv/share/a/c.cfg"},
        {"\\\\srv\\share", "//srv/share"},
        {"\\\\srv\\share\\a\\..", "//srv/share"},
    };
    for (const auto& c : cases) {
        const ConfigPath canonical = ConfigPath(c.text).makeCanonical();
        EXPECT_EQ(canonical.text(), c.canonical) << c.text;
        EXPECT_TRUE(ConfigPath::isOnShare(canonical.text())) << c.text;
        EXPECT_EQ(canonical.makeCanonical().text(), canonical.text());
    }
    for (const char* text : {"\\\\srv\\share\\..", "\\\\srv\\share\\a\\..\\..\\b", "\\\\server", "\\\\.\\pipe\\x",
                             "\\\\..\\share\\x", "\\\\srv\\..\\x", "\\\\\\x\\y", "//"})
        EXPECT_EQ(canonicalCode(text), 311) << text;
}

TEST(ConfigPath, WideTextOfTheWholePath) {
    EXPECT_EQ(ConfigPath("C:\\caf\xC3\xA9").wideText(), L"C:\\caf\u00E9");
    EXPECT_EQ(ConfigPath("").wideText(), L"");
}

}  // namespace
