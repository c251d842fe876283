/*
 * Checks how a spec maps to the place and form of each storage format, and that numbers outside
 * the two enums are rejected. Both tests walk through a table of cases.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "au/RegValueSpec.h"

namespace {

using au::RegValueSpec;

// One row: the spec as declared, the format to resolve it for, and the location and protection
// expected.
struct Resolution {
    RegValueSpec spec;
    bool newFormat;
    int location, protection;
};

TEST(RegValueSpec, OlderComponentsKeepPlainValuesInThePolicyKey) {
    // The last two rows show that location and protection are handled separately: user protection
    // stays while location 1 becomes 0, and the new format leaves even the policy key with machine
    // protection unchanged.
    const Resolution cases[] = {
        {au::kFrequency, true, au::kMachineQucheck, au::kMachineProtected},
        {au::kFrequency, false, au::kMachinePolicy, au::kPlain},
        {au::kNotifyInstall, true, au::kMachineQucheck, au::kPlain},
        {au::kNotifyInstall, false, au::kMachinePolicy, au::kPlain},
        {{au::kUserPolicy, "X", au::kUserProtected}, false, au::kUserPolicy, au::kUserProtected},
        {{au::kMachineQucheck, "X", au::kUserProtected}, false, au::kMachinePolicy, au::kUserProtected},
        {{au::kMachinePolicy, "X", au::kMachineProtected}, true, au::kMachinePolicy, au::kMachineProtected},
    };
    for (const Resolution& c : cases) {
        const RegValueSpec resolved = c.spec.resolved(c.newFormat);
        EXPECT_EQ(resolved.location, c.location) << c.spec.name << " newFormat " << c.newFormat;
        EXPECT_EQ(resolved.protection, c.protection) << c.spec.name << " newFormat " << c.newFormat;
        EXPECT_EQ(resolved.name, c.spec.name);
    }
}

TEST(RegValueSpec, ValuesOutsideTheTablesAreLogicErrors) {
    // Each bad number lies just outside 0 to 2 while the other field is valid, so the message
    // tells which check fired.
    const struct {
        RegValueSpec spec;
        const char* message;
    } cases[] = {
        {{3, "X", au::kPlain}, "unknown reg location"},
        {{-1, "X", au::kPlain}, "unknown reg location"},
        {{au::kMachinePolicy, "X", 3}, "unknown encryptionType"},
        {{au::kMachinePolicy, "X", -1}, "unknown encryptionType"},
    };
    for (const auto& c : cases) {
        // The old format must refuse them too, because its mapping passes unknown numbers through
        // to the checks.
        for (const bool newFormat : {false, true}) {
            try {
                c.spec.resolved(newFormat);
                ADD_FAILURE() << c.message << " not raised";
            } catch (const std::logic_error& error) {
                EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
            }
        }
    }
}

}  // namespace
