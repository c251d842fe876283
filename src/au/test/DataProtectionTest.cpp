/*
 * Runs the protection and Base64 functions against the real system: round trips, the exact Base64
 * form, and the error text for input that is refused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "au/DataProtection.h"

namespace {

using ::testing::HasSubstr;
using au::Bytes;

// Reports a failure when the action does not throw and when the message lacks the text; an
// exception not derived from std::runtime_error leaves this function.
void expectFailure(const std::function<void()>& action, const std::string& text) {
    try {
        action();
        ADD_FAILURE() << "no failure: " << text;
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr(text));
    }
}

TEST(DataProtection, ProtectedBytesComeBackForUserAndMachine) {
    const Bytes plain{0x10, 0x08, 0x00, 0x00};
    for (const bool machine : {false, true}) {
        const Bytes sealed = au::protectData(plain, machine);
        // A larger result shows that the bytes were not merely passed through.
        EXPECT_GT(sealed.size(), plain.size());
        EXPECT_EQ(au::unprotectData(sealed), plain) << machine;
    }
}

TEST(DataProtection, Base64HasNoLineBreaksAndRoundTrips) {
    const Bytes data(200, 0xAB);  // long enough to wrap if line breaks were allowed
    const std::string text = au::binaryToBase64(data);
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    // 200 bytes make 67 groups of three, the last one padded, with four characters each: 268.
    EXPECT_EQ(text.size(), 268u);
    EXPECT_EQ(au::base64ToBinary(text), data);
    EXPECT_EQ(au::binaryToBase64({'Q', 'u', 'o', 'r'}), "UXVvcg==");
    EXPECT_EQ(au::binaryToBase64({}), "");
    EXPECT_TRUE(au::base64ToBinary("").empty());
}

TEST(DataProtection, BadInputIsReportedWithTheSystemError) {
    expectFailure([] { au::base64ToBinary("not base64 at all!"); }, "string2binary (phase1) failed, sysError=");
    expectFailure([] { au::unprotectData({1, 2, 3, 4, 5, 6, 7, 8}); }, "decryption failed, sysError=");
    // Unlike the Base64 functions, unprotectData has no shortcut for empty input, so the refusal
    // comes from the system call.
    expectFailure([] { au::unprotectData({}); }, "decryption failed, sysError=");
}

}  // namespace
