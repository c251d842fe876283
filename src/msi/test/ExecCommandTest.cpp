#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "ipc/SharedMemory.h"
#include "msi/InstallCallback.h"
#include "msi/InstallState.h"
#include "msi/MsiError.h"
#include "progress/Operation.h"
#include "progress/OperationMailbox.h"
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

// The installer's own callback, watched from the mailbox's side: records every operation it
// posts, in order, as the progress dialog would find them.
struct PostedOperations : InstallCallback {
    std::unique_ptr<ipc::SharedMemory<progress::Operation>> mailbox =
        ipc::SharedMemory<progress::Operation>::create(progress::OperationMailbox::kName);
    std::vector<int> posted;
    void handle(unsigned type, unsigned subtype, const std::string& text) override {
        mailbox->publish(progress::Operation());
        InstallCallback::handle(type, subtype, text);
        const progress::Operation record = mailbox->read();
        if (record.getId() != 0) posted.push_back(record.getId());
    }
    // Each operation once, in the order of its first post.
    std::vector<int> firstPosts() const {
        std::vector<int> firsts;
        for (const int id : posted)
            if (std::find(firsts.begin(), firsts.end(), id) == firsts.end()) firsts.push_back(id);
        return firsts;
    }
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
    // The stand-in package is of this build's architecture: it registers in this program's view.
    const RegKey standIn = RegKey::open(RegKey::hklm(), std::string(kRuntimeKey) + "\\StandIn");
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
    EXPECT_FALSE(RegKey::exists(RegKey::hklm(), kRuntimeKey));
}

// The progress model has three install stages; the runtime package announces all three.
TEST(ExecCommand, TheCallbackPostsCostInitializeInstallInitializeAndCreateFolders) {
    msi::InstallAction action;
    action.packagePath = "Z:" + package("runtime.msi");
    PostedOperations callback;
    action.callback = &callback;
    ASSERT_EQ(ExecCommand(action), 0);
    EXPECT_EQ(callback.firstPosts(), (std::vector<int>{1, 2, 3}));

    msi::InstallAction removal;
    removal.packagePath = action.packagePath;
    removal.properties["REMOVE"] = "ALL";
    ASSERT_EQ(ExecCommand(removal), 0);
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
