/*
 * Checks how Windows error codes become text, first through the plain text functions and then
 * through SysError and the macro that throws it. Message wording depends on the system's language,
 * so expected strings are built from systemMessageText or compared only up to the wording.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/SysError.h"
#include "base/SystemErrorText.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(SystemErrorText, KnownAndUnknownCodes) {
    const std::string denied = systemMessageText(ERROR_ACCESS_DENIED);
    EXPECT_FALSE(denied.empty());
    EXPECT_NE(denied.back(), '.');
    EXPECT_EQ(denied.find_first_of("\r\n\t"), std::string::npos);
    EXPECT_EQ(systemMessageText(0x2FFFFFF), "No description available");
    EXPECT_EQ(systemErrorText(ERROR_ACCESS_DENIED), "system error 5 (" + denied + ")");
}

TEST(SystemErrorText, ComErrorsOfWin32FacilityUseTheLowWord) {
    // HRESULT_FROM_WIN32 puts code 5 into the low word under facility 7, giving 0x80070005; its
    // description must equal that of plain code 5.
    EXPECT_EQ(comErrorText(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)),
              "COM error 0x80070005 (" + systemMessageText(ERROR_ACCESS_DENIED) + ")");
    EXPECT_THAT(comErrorText(E_NOTIMPL), StartsWith("COM error 0x80004001 ("));
}

TEST(SysError, MessageNamesPrefixCodeAndText) {
    // The function's address identifies the module whose message table is searched as well.
    const SysError error("deleteOnReboot(C:\\a.tmp) failed", ERROR_ACCESS_DENIED,
                         reinterpret_cast<const void*>(&MoveFileExW));
    EXPECT_EQ(std::string(error.what()),
              "deleteOnReboot(C:\\a.tmp) failed. System error [5](system error 5 (" +
                  systemMessageText(ERROR_ACCESS_DENIED) + "))");
    EXPECT_EQ(error.code(), 5u);
    // With no prefix and no address, only the kind and the code remain.
    EXPECT_EQ(std::string(SysError("", 2).what()), "System error [2]");
}

TEST(SysError, ThrownWithLastErrorAndLocation) {
    try {
        // The macro reads the thread's last error, so nothing that might change it may come
        // between these two lines.
        SetLastError(ERROR_FILE_NOT_FOUND);
        QRT_THROW_LAST_ERROR("open(x) failed", CreateFileW);
        FAIL();
    } catch (const SysError& e) {
        EXPECT_EQ(e.code(), 2u);
        EXPECT_THAT(e.what(), StartsWith("SystemErrorTest.cpp("));
        EXPECT_THAT(e.what(), HasSubstr("open(x) failed. System error [2](system error 2 ("));
    }
}

}  // namespace
