/*
 * Exercises the status-returning registry calls on keys below the fixture's path() and compares
 * the results with the system's error codes. The tests create what they need there and expect
 * path() to be absent at the start. Values with a length that does not fit their type are stored
 * through writeRaw(), since the key's own setters always write matching sizes. Several checks
 * compare the 32-bit and 64-bit views to show that a key keeps the view of its parent.
 */
#include <cstring>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RegistryFixture.h"

namespace {

using ::testing::ElementsAre;

class RegKeyStatusTest : public RegistryFixture {};

TEST_F(RegKeyStatusTest, OpenAndCreateReturnTheSystemResultAndKeepTheViewAndRights) {
    RegKey key;
    EXPECT_EQ(RegKey::tryOpen(RegKey::hklm32(), path(), KEY_READ, key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key.handle(), nullptr);

    ASSERT_EQ(RegKey::tryCreate(RegKey::hklm32(), path(), KEY_READ | KEY_SET_VALUE, key), ERROR_SUCCESS);
    EXPECT_EQ(key.view(), static_cast<REGSAM>(KEY_WOW64_32KEY));
    EXPECT_EQ(key.tryWriteDword("Count", 3), ERROR_SUCCESS);
    // The key was created in the 32-bit view, so the 64-bit view must not show it.
    EXPECT_FALSE(RegKey::exists(RegKey::hklm64(), path()));

    // A failed open leaves the key that was there.
    const HKEY before = key.handle();
    // key is both parent and target here, so a failure that replaced the target would lose the
    // parent too.
    EXPECT_EQ(RegKey::tryOpen(key, "Missing", KEY_READ, key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key.handle(), before);

    RegKey readOnly;
    ASSERT_EQ(RegKey::tryOpen(RegKey::hklm32(), path(), KEY_READ, readOnly), ERROR_SUCCESS);
    // The rights are those passed to tryOpen: KEY_READ does not include setting values, though the
    // same key was created with that right above.
    EXPECT_EQ(readOnly.tryWriteDword("Count", 4), ERROR_ACCESS_DENIED);
    DWORD count = 0;
    EXPECT_EQ(readOnly.tryReadDword("Count", count), ERROR_SUCCESS);
    EXPECT_EQ(count, 3u);

    EXPECT_EQ(readOnly.tryClose(), ERROR_SUCCESS);
    EXPECT_EQ(readOnly.handle(), nullptr);
    // Nothing is owned after the first close, so the second returns success without a system call.
    EXPECT_EQ(readOnly.tryClose(), ERROR_SUCCESS);
}

TEST_F(RegKeyStatusTest, TypedReadsReportMissingWrongAndOversizedValues) {
    const RegKey key = RegKey::open(RegKey::hklm(), path(), RegKey::kWrite);
    const uint64_t eightBytes = 5;
    // 8 bytes overflow the 4-byte buffer of tryReadDword, while the 2 bytes of Short below fit and
    // fail its size check instead.
    writeRaw(key, L"Wide", REG_DWORD, &eightBytes, sizeof(eightBytes));
    const uint16_t twoBytes = 2;
    writeRaw(key, L"Short", REG_DWORD, &twoBytes, sizeof(twoBytes));
    const uint32_t fourBytes = 4;
    writeRaw(key, L"Four", REG_BINARY, &fourBytes, sizeof(fourBytes));
    writeRaw(key, L"Bare", REG_SZ, L"abc", 3 * sizeof(wchar_t));
    // The 6 characters are a, b, zero, c, d and the literal's own terminator; the text read ends
    // at the first zero.
    writeRaw(key, L"Inner", REG_SZ, L"ab\0cd", 6 * sizeof(wchar_t));
    writeRaw(key, L"Expand", REG_EXPAND_SZ, L"%TEMP%", 7 * sizeof(wchar_t));
    // 40 characters and the terminator take 82 bytes: too many for the 64 allowed in the loop, but
    // within the default of 2048 used after it.
    ASSERT_EQ(key.tryWriteString("Long", std::string(40, 'x')), ERROR_SUCCESS);
    ASSERT_EQ(key.tryWriteDword("Number", 9), ERROR_SUCCESS);

    const struct {
        const char* name;
        LSTATUS dword;
        LSTATUS string;
        const char* text;  // read with room for 64 bytes
    } cases[] = {
        {"Missing", ERROR_FILE_NOT_FOUND, ERROR_FILE_NOT_FOUND, ""},
        {"Number", ERROR_SUCCESS, ERROR_INVALID_DATA, ""},
        {"Short", ERROR_INVALID_DATA, ERROR_INVALID_DATA, ""},
        {"Four", ERROR_INVALID_DATA, ERROR_INVALID_DATA, ""},
        // More bytes than a DWORD holds: the system's own result.
        {"Wide", ERROR_MORE_DATA, ERROR_INVALID_DATA, ""},
        {"Bare", ERROR_MORE_DATA, ERROR_SUCCESS, "abc"},
        {"Inner", ERROR_MORE_DATA, ERROR_SUCCESS, "ab"},
        {"Expand", ERROR_MORE_DATA, ERROR_SUCCESS, "%TEMP%"},
        {"Long", ERROR_MORE_DATA, ERROR_MORE_DATA, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DWORD number = 0;
        EXPECT_EQ(key.tryReadDword(c.name, number), c.dword);
        std::string text;
        EXPECT_EQ(key.tryReadString(c.name, text, 64), c.string);
        EXPECT_EQ(text, c.text);
    }
    std::string text;
    EXPECT_EQ(key.tryReadString("Long", text), ERROR_SUCCESS);
    EXPECT_EQ(text, std::string(40, 'x'));
}

TEST_F(RegKeyStatusTest, StringsAreWrittenWithOrWithoutTheirTerminator) {
    const RegKey key = RegKey::open(RegKey::hklm(), path(), RegKey::kWrite);
    ASSERT_EQ(key.tryWriteString("With", "decline"), ERROR_SUCCESS);
    ASSERT_EQ(key.tryWriteString("Without", "decline", RegKey::kWithoutTerminator), ERROR_SUCCESS);
    EXPECT_EQ(key.queryValue("With").data.size(), 8 * sizeof(wchar_t));
    const RegKey::Value without = key.queryValue("Without");
    EXPECT_EQ(without.type, static_cast<DWORD>(REG_SZ));
    // Must stop the test on a mismatch, because the comparison below reads this many bytes from
    // the literal.
    ASSERT_EQ(without.data.size(), 7 * sizeof(wchar_t));
    EXPECT_EQ(std::memcmp(without.data.data(), L"decline", without.data.size()), 0);
}

TEST_F(RegKeyStatusTest, QueriesCountsAndDeletions) {
    const RegKey key = RegKey::open(RegKey::hklm64(), path(), RegKey::kWrite);
    // Starting at 9 shows that the zeros checked below were written by the call.
    DWORD subkeys = 9, values = 9;
    ASSERT_EQ(key.tryCountEntries(subkeys, values), ERROR_SUCCESS);
    EXPECT_EQ(subkeys, 0u);
    EXPECT_EQ(values, 0u);

    key.setDword("Flag", 1);
    // The returned key is a temporary and closes at once; the sub-key itself stays in the
    // registry.
    RegKey::open(key, "Child", RegKey::kWrite);
    ASSERT_EQ(key.tryCountEntries(subkeys, values), ERROR_SUCCESS);
    EXPECT_EQ(subkeys, 1u);
    EXPECT_EQ(values, 1u);

    // A null buffer asks only for presence, type and size.
    DWORD size = 0, type = REG_NONE;
    EXPECT_EQ(key.tryQuery("Flag", nullptr, &size, &type), ERROR_SUCCESS);
    EXPECT_EQ(size, sizeof(DWORD));
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(key.tryQuery("Missing", nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    DWORD flag = 0;
    size = sizeof(flag);
    EXPECT_EQ(key.tryQuery("Flag", &flag, &size), ERROR_SUCCESS);
    EXPECT_EQ(flag, 1u);

    EXPECT_EQ(key.tryDeleteValue("Flag"), ERROR_SUCCESS);
    EXPECT_EQ(key.tryDeleteValue("Flag"), ERROR_FILE_NOT_FOUND);

    // Deletion happens in the parent's view only.
    const std::string child = path() + "\\Child";
    // The child was created through a 64-bit key, so the 32-bit view has nothing to delete and the
    // child must survive.
    EXPECT_EQ(RegKey::tryDeleteKey(RegKey::hklm32(), child), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(RegKey::exists(RegKey::hklm64(), child));
    EXPECT_EQ(RegKey::tryDeleteKey(RegKey::hklm64(), child), ERROR_SUCCESS);
    EXPECT_FALSE(RegKey::exists(RegKey::hklm64(), child));
    EXPECT_THAT(key.enumSubkeys(), ElementsAre());
}

TEST_F(RegKeyStatusTest, DeletesWithoutAViewInTheProcessView) {
    // One call creates both path() and Plain below it. hklm() has view 0, so the deletion takes
    // the RegDeleteKeyW branch.
    RegKey::open(RegKey::hklm(), path() + "\\Plain", RegKey::kWrite);
    EXPECT_EQ(RegKey::tryDeleteKey(RegKey::hklm(), path() + "\\Plain"), ERROR_SUCCESS);
    EXPECT_EQ(RegKey::tryDeleteKey(RegKey::hklm(), path() + "\\Plain"), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegKeyStatusTest, OpensTheCurrentUsersKey) {
    RegKey user;
    ASSERT_EQ(RegKey::tryOpenCurrentUser(KEY_READ, user), ERROR_SUCCESS);
    EXPECT_NE(user.handle(), nullptr);
    // user is parent and target at once: the new key is opened through the old handle before the
    // assignment closes it.
    EXPECT_EQ(RegKey::tryOpen(user, "Software", KEY_READ, user), ERROR_SUCCESS);
}

}  // namespace
