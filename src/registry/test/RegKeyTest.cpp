#include <algorithm>
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RegistryFixture.h"
#include "RegistryTestRoot.h"

namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;

class RegKeyTest : public RegistryFixture {};

// Turns a thrown runtime_error into its text so that one matcher line can check it. An action that
// does not throw yields "no error", which fails the match with a readable message; other exception
// types pass through to the test framework.
std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}

TEST_F(RegKeyTest, WritesAndReadsTypedValues) {
    const RegKey key = RegKey::open(RegKey::hklm(), path(), RegKey::kWrite);
    key.setDword("Count", 7);
    // The literal is split before "e" because a hex escape takes every hex digit that follows:
    // "\x9Fe" would be read as one escape. The bytes are UTF-8 for two non-ASCII letters.
    key.setString("Name", "Gr\xC3\xBC\xC3\x9F" "e");
    key.setBinary("Blob", {1, 2, 0, 3});
    key.setBinary("Empty", {});

    const RegKey reader = RegKey::open(RegKey::hklm(), path());
    EXPECT_EQ(reader.queryDword("Count"), 7u);
    EXPECT_EQ(reader.queryString("Name"), "Gr\xC3\xBC\xC3\x9F" "e");
    EXPECT_THAT(reader.queryBinary("Blob"), ElementsAre(1, 2, 0, 3));
    EXPECT_TRUE(reader.queryBinary("Empty").empty());
    EXPECT_EQ(reader.queryValue("Name").type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(reader.queryStringOr("Missing", "fallback"), "fallback");
    // The fallback also covers a value that exists with another type: "Count" is a DWORD here.
    EXPECT_EQ(reader.queryStringOr("Count", "not a string"), "not a string");
}

TEST_F(RegKeyTest, ErrorMessagesNameValueOperationAndDetail) {
    const RegKey key = RegKey::open(RegKey::hklm(), path(), RegKey::kWrite);
    const uint64_t eightBytes = 5;
    // Eight bytes under REG_DWORD pass the type check and so reach the size check, which a value
    // from setDword would not fail.
    writeRaw(key, L"Wide", REG_DWORD, &eightBytes, sizeof(eightBytes));
    key.setString("Text", "x");

    EXPECT_THAT(errorOf([&] { key.queryDword("Wide"); }), EndsWith("Wide (query dword value) error: wrong size"));
    EXPECT_THAT(errorOf([&] { key.queryDword("Text"); }), EndsWith("Text (query dword value) error: wrong type"));
    EXPECT_THAT(errorOf([&] { key.queryBinary("Text"); }), EndsWith("Text (query binary value) error: wrong type"));
    EXPECT_THAT(errorOf([&] { key.queryString("Wide"); }), EndsWith("Wide (query string value) error: wrong type"));
    // The detail is a fixed text for a type or size mismatch and the Win32 code for a failed call;
    // 2 is ERROR_FILE_NOT_FOUND.
    EXPECT_THAT(errorOf([&] { key.queryString("Nope"); }), EndsWith("Nope (query string value) error: 2"));
    EXPECT_THAT(errorOf([&] { key.queryValue("Nope"); }), EndsWith("Nope (query value) error: 2"));
    // Opening without kWrite does not create a missing key, so this has to fail.
    EXPECT_THAT(errorOf([&] { RegKey::open(RegKey::hklm(), path() + "\\Missing"); }),
                EndsWith(path() + "\\Missing (open key) error: 2"));
    EXPECT_THAT(errorOf([&] { RegKey::open(RegKey::hklm(), path() + "\\Missing"); }), HasSubstr("RegKey.cpp("));
}

TEST_F(RegKeyTest, StringsKeepAllButOneTrailingZero) {
    const RegKey key = RegKey::open(RegKey::hklm(), path(), RegKey::kWrite);
    // Three characters and no terminator: nothing may be cut off.
    writeRaw(key, L"Bare", REG_SZ, L"abc", 3 * sizeof(wchar_t));
    // The literal holds a, b, c and two zeros, five characters. One zero is dropped as the
    // terminator and the other stays, which leaves a string of length 4.
    writeRaw(key, L"Double", REG_SZ, L"abc\0", 5 * sizeof(wchar_t));
    // 14 characters plus the terminator make 15. The variable reference must come back unexpanded.
    writeRaw(key, L"Expand", REG_EXPAND_SZ, L"%SystemRoot%\\x", 15 * sizeof(wchar_t));
    EXPECT_EQ(key.queryString("Bare"), "abc");
    EXPECT_EQ(key.queryString("Double"), std::string("abc\0", 4));
    EXPECT_EQ(key.queryString("Expand"), "%SystemRoot%\\x");
}

TEST_F(RegKeyTest, ViewsAreSeparateAndInherited) {
    {
        const RegKey parent32 = RegKey::open(RegKey::hklm32(), path(), RegKey::kWrite);
        // The view is not named here; the child has to take it from parent32, otherwise "Child"
        // could land in the other view.
        const RegKey child32 = RegKey::open(parent32, "Child", RegKey::kWrite);
        EXPECT_EQ(child32.view(), static_cast<REGSAM>(KEY_WOW64_32KEY));
        child32.setString("Where", "32");
    }
    EXPECT_TRUE(RegKey::exists(RegKey::hklm32(), path() + "\\Child"));
    EXPECT_FALSE(RegKey::exists(RegKey::hklm64(), path() + "\\Child"));
    EXPECT_EQ(RegKey::open(RegKey::hklm32(), path() + "\\Child").queryString("Where"), "32");

    // Written after the 32-bit value so that the last check can show that neither view overwrites
    // the other.
    RegKey::open(RegKey::hklm64(), path() + "\\Child", RegKey::kWrite).setString("Where", "64");
    EXPECT_EQ(RegKey::open(RegKey::hklm64(), path() + "\\Child").queryString("Where"), "64");
    EXPECT_EQ(RegKey::open(RegKey::hklm32(), path() + "\\Child").queryString("Where"), "32");
}

TEST_F(RegKeyTest, EnumeratesSubkeysAndMovesOwnership) {
    RegKey key = RegKey::open(RegKey::hklm(), path(), RegKey::kWrite);
    for (const char* name : {"1.8.0_51", "1.7.0_45", "x"}) RegKey::open(key, name, RegKey::kWrite);
    std::vector<std::string> names = key.enumSubkeys();
    // Sorted so that the test does not depend on the enumeration order.
    std::sort(names.begin(), names.end());
    EXPECT_THAT(names, ElementsAre("1.7.0_45", "1.8.0_51", "x"));

    RegKey moved(std::move(key));
    // The source must give up its handle, or both objects would close the same one.
    EXPECT_EQ(key.handle(), nullptr);
    EXPECT_EQ(moved.enumSubkeys().size(), 3u);
    moved.close();
    // A second close has to be harmless, since the handle is already null.
    moved.close();
    EXPECT_EQ(moved.handle(), nullptr);
}

// The stand-in takes every write meant for HKEY_LOCAL_MACHINE, in every view, and leaves
// nothing behind; the machine's key is untouched and answers again afterwards.
TEST_F(RegKeyTest, AStandInRootTakesTheLocalMachinesPlace) {
    const std::string probe = path() + "\\StandIn";
    std::string standInPath;
    {
        const RegistryTestRoot root;
        // Copied out because root is gone when the last check needs the path.
        standInPath = root.path();
        RegKey::open(RegKey::hklm32(), probe, RegKey::kWrite).setString("Written", "32");
        RegKey::open(RegKey::hklm64(), probe, RegKey::kWrite).setDword("Count", 2);
        RegKey::open(RegKey::hklm(), probe + "\\Child", RegKey::kWrite);

        for (const RegKey* view : {&RegKey::hklm(), &RegKey::hklm32(), &RegKey::hklm64()}) {
            const RegKey key = RegKey::open(*view, probe);
            EXPECT_EQ(key.queryString("Written"), "32") << "view " << view->view();
            EXPECT_EQ(key.queryDword("Count"), 2u) << "view " << view->view();
        }
        // The same key seen at its real place below HKEY_CURRENT_USER, which shows that the writes
        // were redirected.
        EXPECT_EQ(RegKey::open(RegKey::hkcu(), standInPath + "\\" + probe).queryString("Written"), "32");
        EXPECT_EQ(RegKey::tryDeleteKey(RegKey::hklm64(), probe + "\\Child"), ERROR_SUCCESS);
        EXPECT_FALSE(RegKey::exists(RegKey::hklm32(), probe + "\\Child"));
    }
    EXPECT_EQ(RegKey::hklm().handle(), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(RegKey::hklm32().handle(), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(RegKey::hklm64().handle(), HKEY_LOCAL_MACHINE);
    for (const RegKey* view : {&RegKey::hklm32(), &RegKey::hklm64()})
        EXPECT_FALSE(RegKey::exists(*view, probe)) << "view " << view->view();
    EXPECT_FALSE(RegKey::exists(RegKey::hkcu(), standInPath));
}

}  // namespace
