#include <gtest/gtest.h>

#include "metrics/DefaultBrowserCode.h"

namespace {

RegistryLookup found(const char* value) { return {RegistryLookup::kFound, value}; }
const RegistryLookup kMissing{RegistryLookup::kMissingKey, ""};
const RegistryLookup kFailed{RegistryLookup::kFailed, ""};

TEST(DefaultBrowserCode, FollowsTheUserChoiceThenTheClassicKeys) {
    const struct {
        const char* what;
        bool vista;
        RegistryLookup choice, command, dde;
        int code;
    } cases[] = {
        {"user choice Firefox", true, found("FirefoxURL"), kMissing, kMissing, 2},
        {"user choice IE", true, found("IE.HTTP"), kMissing, kMissing, 1},
        {"user choice Chrome", true, found("ChromeHTML"), kMissing, kMissing, 3},
        {"user choice unreadable", true, kFailed, found("chrome.exe"), found("IExplore"), 0},
        {"no user choice, Chrome command", true, kMissing, found("\"C:\\chrome.exe\" -- %1"), kMissing, 3},
        {"no user choice, no dde key", true, kMissing, found("iexplore.exe"), kMissing, 2},
        {"no user choice, dde IExplore", true, kMissing, kMissing, found("IExplore"), 1},
        {"no user choice, dde unreadable", true, kMissing, kMissing, kFailed, 0},
        {"classic, dde Firefox", false, kMissing, found("firefox.exe"), found("Firefox"), 2},
        {"classic, dde other", false, kMissing, kMissing, found("Opera"), 3},
        {"classic, no dde key", false, kMissing, kMissing, kMissing, 0},
        {"classic, Chrome command wins", false, kMissing, found("chrome.exe"), found("IExplore"), 3},
    };
    for (const auto& c : cases) EXPECT_EQ(defaultBrowserCode(c.vista, c.choice, c.command, c.dde), c.code) << c.what;
}

}  // namespace
