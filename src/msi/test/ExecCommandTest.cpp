#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "msi/InstallCallback.h"
#include "msi/InstallState.h"
#include "msi/MsiError.h"
#include "registry/RegKey.h"

// Installs the stand-in packages for real: runs in a throw-away Wine prefix.
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

const char* const kRuntimeKey = "SOFTWARE\\QuorSoft\\Quor Runtime Environment\\1.8.0_51";

std::string package(const char* name) {
    return fs::path(QRT_PACKAGE_DIR).append(name).make_preferred().string();
}

struct Recorder : msi::Callback {
    std::vector<std::pair<unsigned, std::string>> messages;
    void handle(unsigned type, unsigned, const std::string& text) override { messages.emplace_back(type, text); }
};

TEST(ExecCommand, InstallsThePackageWithItsPropertiesLogAndCallback) {
    // The engine takes Windows paths; the build folder is reachable through drive Z:.
    msi::InstallAction action;
    action.packagePath = "Z:" + package("runtime.msi");
    action.properties["QRT_TEST_PROPERTY"] = "a \"quoted\" value";
    action.extraCommandLine = "STATIC=Enable";
    action.logPath = "C:\\qrt msi log\\package.log";
    fs::create_directories("C:\\qrt msi log");
    Recorder recorder;
    action.callback = &recorder;

    ASSERT_EQ(ExecCommand(action), 0);
    const RegKey standIn = RegKey::open(RegKey::hklm64(), std::string(kRuntimeKey) + "\\StandIn");
    EXPECT_EQ(standIn.queryString("QRT_TEST_PROPERTY"), "a \"quoted\" value");
    EXPECT_EQ(standIn.queryString("STATIC"), "Enable");
    EXPECT_TRUE(fs::exists("C:\\qrt msi log\\package.log"));
    bool sawInstallInitialize = false;
    for (const auto& message : recorder.messages)
        if (message.first == InstallCallback::kActionStart && InstallCallback().operationFor(message.second) == 2)
            sawInstallInitialize = true;
    EXPECT_TRUE(sawInstallInitialize);

    // Removed again through the same path, so the other tests start from a clean machine.
    msi::InstallAction removal;
    removal.packagePath = action.packagePath;
    removal.properties["REMOVE"] = "ALL";
    ASSERT_EQ(ExecCommand(removal), 0);
    EXPECT_FALSE(RegKey::exists(RegKey::hklm64(), kRuntimeKey));
}

TEST(ExecCommand, FailuresComeBackAsTheEngineCode) {
    msi::InstallAction failing;
    failing.packagePath = "Z:" + package("runtime-fail.msi");
    EXPECT_EQ(ExecCommand(failing), 1603);

    msi::InstallAction missing;
    missing.packagePath = "C:\\no such package.msi";
    EXPECT_NE(ExecCommand(missing), 0);
}

TEST(MsiError, MessageCarriesPrefixAndCode) {
    const msi::Error error(1603, "MsiInstallProduct(C:\\p.msi, ) failed");
    EXPECT_THAT(error.what(), HasSubstr("MsiInstallProduct(C:\\p.msi, ) failed. MSI error [1603]"));
    EXPECT_EQ(error.code(), 1603u);
}

TEST(InstallCallback, ActionStartsNameTheirOperation) {
    InstallCallback callback;
    EXPECT_EQ(callback.operationFor("Action 6:14:27: CostInitialize. Computing space requirements"), 1);
    EXPECT_EQ(callback.operationFor("Action 16:14:27: InstallInitialize. "), 2);
    EXPECT_EQ(callback.operationFor("Action 6:14:27: CreateFolders. Creating folders"), 3);
    EXPECT_EQ(callback.operationFor("Action 6:14:27: InstallFiles. Copying"), 0);
    EXPECT_EQ(callback.operationFor("Action 6:14:27:"), 0);
    EXPECT_EQ(callback.operationFor("Action  6:14:27: CostInitialize."), 0);  // two blanks: an empty word
    EXPECT_NO_THROW(callback.handle(0x04000000, 0, "Info message"));
}

}  // namespace
