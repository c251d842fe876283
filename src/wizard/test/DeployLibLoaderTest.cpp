#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/Tstrings.h"
#include "system/test/LogTail.h"
#include "wizard/DeployLibLoader.h"

// The loader against the stand-in deployment library and C runtime library, copied into a
// runtime folder of their own. The stand-ins record their loading, their freeing and the bytes of
// every request in a file this test names (QRT_DEPLOY_RECORD); the C runtime stand-in is only
// taken instead of Wine's own with WINEDLLOVERRIDES=msvcr100=n,b (set by the test's properties).
namespace {

// GetTempPathW ends its result with a backslash, so callers append a name directly. If the call
// writes nothing, the zeroed buffer gives an empty string.
std::wstring tempFolder() {
    wchar_t path[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, path);
    return path;
}

class DeployLibLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name has blanks and a letter outside ASCII, so loading from this folder also
        // exercises the loader's conversion of a UTF-8 home. The process ID keeps parallel runs
        // apart.
        home_ = tempFolder() + L"qrt deploy test \u00fc" + std::to_wstring(GetCurrentProcessId());
        // The record lies beside the home folder, not in it, so it cannot keep RemoveDirectoryW
        // from removing the home in TearDown.
        record_ = home_ + L".calls";
        CreateDirectoryW(home_.c_str(), nullptr);
        CreateDirectoryW((home_ + L"\\bin").c_str(), nullptr);
        const std::wstring standins = tstrings::toUtf16(QRT_STANDIN_DIR);
        for (const wchar_t* name : {L"deploy.dll", L"msvcr100.dll"})
            ASSERT_TRUE(CopyFileW(windowsPath(standins + L"/" + name).c_str(), (home_ + L"\\bin\\" + name).c_str(), FALSE));
        SetEnvironmentVariableW(L"QRT_DEPLOY_RECORD", record_.c_str());
        // The environment belongs to the whole process and TearDown resets only QRT_DEPLOY_RECORD,
        // so answers or a failure set by an earlier test must be cleared here.
        SetEnvironmentVariableW(L"QRT_DEPLOY_ANSWERS", nullptr);
        SetEnvironmentVariableW(L"QRT_DEPLOY_FAIL", nullptr);
        DeleteFileW(record_.c_str());
    }
    void TearDown() override {
        // RemoveDirectoryW takes only empty folders, so the files go first, then bin, then the
        // home. A library that is still loaded cannot be deleted, so the test's loaders must be
        // gone by now.
        for (const wchar_t* name : {L"deploy.dll", L"msvcr100.dll"}) DeleteFileW((home_ + L"\\bin\\" + name).c_str());
        RemoveDirectoryW((home_ + L"\\bin").c_str());
        RemoveDirectoryW(home_.c_str());
        DeleteFileW(record_.c_str());
        SetEnvironmentVariableW(L"QRT_DEPLOY_RECORD", nullptr);
    }

    // The build folder is a Unix path: Wine maps it below Z:.
    static std::wstring windowsPath(const std::wstring& unixPath) {
        // For example, /build/deploy.dll becomes Z:\build\deploy.dll.
        std::wstring path = L"Z:" + unixPath;
        for (wchar_t& c : path)
            if (c == L'/') c = L'\\';
        return path;
    }

    std::string home() const { return tstrings::toUtf8(home_); }

    // Reads the record afresh on each call, one element per line; a file that does not exist gives
    // an empty list.
    std::vector<std::string> records() const {
        std::ifstream file(record_.c_str());
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) lines.push_back(line);
        return lines;
    }

    std::wstring home_;
    std::wstring record_;
};

// Eleven little-endian integers in hexadecimal, as the stand-in records them.
const char* const kRequest1 = "2c000000040000000000000000000000000000000200000001000000000000000000000000000000"
                              "00000000";
// The last word, 1e000000, is 30 in little-endian order; DeployRecordsTest expects the same eleven
// words for query 2 with the value 30.
const char* const kRequest2 = "2c000000040000000000000000000000000000000200000000000000010000000000000000000000"
                              "1e000000";
const char* const kRequest3 = "2c000000040000000000000000000000000000000200000000000000000000000100000000000000"
                              "1e000000";
const char* const kRequest4 = "2c000000040000000000000000000000000000000200000000000000000000000000000001000000"
                              "00000000";
// The same line is expected after all four requests although their answers differ, so it does not
// depend on the answer.
const char* const kResponse = "response 000000000100000000000000 entries";

TEST_F(DeployLibLoaderTest, RequestsAnswersAndTheOrderOfLoadingAndFreeing) {
    // One answer per query, in the order of the calls below. The 0 for the first makes
    // isQuorPluginDisabled true, while for the other three 1 means true and 0 false.
    SetEnvironmentVariableW(L"QRT_DEPLOY_ANSWERS", L"0,1,1,0");
    {
        DeployLibLoader loader(home());
        EXPECT_TRUE(loader.isQuorPluginDisabled());
        EXPECT_TRUE(loader.isPreviousSecurityDecisionsExist());
        EXPECT_TRUE(loader.doClearUserPreviousDecisions());
        EXPECT_FALSE(loader.doResetUserPreviousDecisions());
    }
    // The C runtime library must be in place before the deployment library and is freed after it.
    // The two "free" lines are there only because the loader's block has ended before the record
    // is read.
    const std::vector<std::string> expected = {
        "load msvcr100.dll", "load deploy.dll",
        std::string("request ") + kRequest1, kResponse,
        std::string("request ") + kRequest2, kResponse,
        std::string("request ") + kRequest3, kResponse,
        std::string("request ") + kRequest4, kResponse,
        "free deploy.dll", "free msvcr100.dll"};
    EXPECT_EQ(records(), expected);
}

TEST_F(DeployLibLoaderTest, AnswersOfTheWrappers) {
    struct Case {
        const wchar_t* answers;
        bool pluginDisabled, decisions;
    };
    // -1 (the library failed the query) counts as "enabled" and as "no decisions".
    for (const Case& c : {Case{L"1,0,1,1", false, false}, Case{L"0,1,1,1", true, true}, Case{L"-1,-1,1,1", false, false}}) {
        // Set before the loader exists, so that its libraries start with this case's answers; the
        // loader goes at the end of each pass.
        SetEnvironmentVariableW(L"QRT_DEPLOY_ANSWERS", c.answers);
        DeployLibLoader loader(home());
        EXPECT_EQ(loader.isQuorPluginDisabled(), c.pluginDisabled) << tstrings::toUtf8(c.answers);
        EXPECT_EQ(loader.isPreviousSecurityDecisionsExist(), c.decisions) << tstrings::toUtf8(c.answers);
    }
    // The last pass left the answers -1,-1,1,1 set, and their third value would make
    // doClearUserPreviousDecisions true. Its false below thus comes from the failing call, not
    // from the answers.
    SetEnvironmentVariableW(L"QRT_DEPLOY_FAIL", L"1");
    DeployLibLoader loader(home());
    EXPECT_EQ(loader.QueryDeployForUserStatus(1, 0), -1);
    EXPECT_FALSE(loader.isQuorPluginDisabled());
    EXPECT_FALSE(loader.doClearUserPreviousDecisions());
}

// A system's loader as the stand-in plays it: each call recorded, the search flags refused with
// ERROR_INVALID_PARAMETER (a loader without them) or, for the "missing" system, every call failing.
struct LoaderCall {
    std::wstring path;
    DWORD flags;
};
// Global because the replacement load functions are plain function pointers with no room for a
// context. A test clears it before each loader whose calls it counts.
std::vector<LoaderCall> loaderCalls;
const DWORD kSearchFlags = LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32;

// Refuses a call that carries either search flag and hands the others to the real LoadLibraryExW,
// so that the second try really loads the library.
HMODULE WINAPI loaderWithoutSearchFlags(LPCWSTR path, HANDLE reserved, DWORD flags) {
    loaderCalls.push_back({path, flags});
    if (flags & kSearchFlags) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return LoadLibraryExW(path, reserved, flags);
}

HMODULE WINAPI loaderFindingNothing(LPCWSTR path, HANDLE, DWORD flags) {
    loaderCalls.push_back({path, flags});
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

TEST_F(DeployLibLoaderTest, ALoaderWithoutSearchFlagsStillLoadsByFullPath) {
    SetEnvironmentVariableW(L"QRT_DEPLOY_ANSWERS", L"0,1,1,0");
    loaderCalls.clear();
    {
        DeployLibLoader loader(home(), loaderWithoutSearchFlags);
        EXPECT_TRUE(loader.isQuorPluginDisabled());
        EXPECT_TRUE(loader.isPreviousSecurityDecisionsExist());
    }
    const std::wstring bin = home_ + L"\\bin\\";
    // Two tries for each of two libraries. The assertion also guards the indexing in the loop
    // below.
    ASSERT_EQ(loaderCalls.size(), 4u);
    const LoaderCall expected[] = {{bin + L"msvcr100.dll", kSearchFlags},
                                   {bin + L"msvcr100.dll", LOAD_WITH_ALTERED_SEARCH_PATH},
                                   {bin + L"deploy.dll", kSearchFlags},
                                   {bin + L"deploy.dll", LOAD_WITH_ALTERED_SEARCH_PATH}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(loaderCalls[i].path, expected[i].path) << i;
        EXPECT_EQ(loaderCalls[i].flags, expected[i].flags) << i;
    }
    EXPECT_EQ(records().front(), "load msvcr100.dll");

    // Any other failure is the library's own: no second try.
    loaderCalls.clear();
    try {
        DeployLibLoader loader(home(), loaderFindingNothing);
        ADD_FAILURE() << "no error";
    } catch (const DeployLibLoader::DeployLibLoaderError& error) {
        EXPECT_STREQ(error.what(), "Failed to load Deploy library");
    }
    // The C runtime library's failure does not stop the loader: it goes on to deploy.dll, and only
    // that failure throws. With a second try for each there would be four calls.
    ASSERT_EQ(loaderCalls.size(), 2u);
    EXPECT_EQ(loaderCalls[1].path, bin + L"deploy.dll");
    EXPECT_EQ(loaderCalls[1].flags, kSearchFlags);
}

// A home that is not a full path would be resolved by the loader through its search path, which
// begins at the installer's own folder: it is refused before anything is loaded, as a library
// that is missing is. A full path, local or on a share, is asked of the loader.
TEST_F(DeployLibLoaderTest, AHomeThatIsNotAFullPathLoadsNothing) {
    const std::string home = this->home();
    const char* const relative[] = {"qrt", "qrt\\jre", ".\\qrt", "..\\qrt", "C:qrt", "\\qrt", "/qrt"};
    for (const char* quorHome : relative) {
        loaderCalls.clear();
        LogTail log;
        try {
            DeployLibLoader loader(quorHome, loaderWithoutSearchFlags);
            ADD_FAILURE() << "no error for " << quorHome;
        } catch (const DeployLibLoader::DeployLibLoaderError& error) {
            EXPECT_STREQ(error.what(), "Failed to load Deploy library") << quorHome;
        }
        EXPECT_EQ(loaderCalls.size(), 0u) << quorHome;
        EXPECT_NE(log.text().find(std::string("quorHome is not a full path: ") + quorHome), std::string::npos)
            << log.text();
        EXPECT_NE(log.text().find("Failed to load Deploy library"), std::string::npos) << log.text();
    }
    for (const std::string& full : {home, std::string("c:/qrt"), std::string("\\\\server\\share\\qrt"),
                                     "\\\\?\\" + home}) {
        loaderCalls.clear();
        EXPECT_THROW({ DeployLibLoader loader(full, loaderFindingNothing); }, DeployLibLoader::DeployLibLoaderError)
            << full;
        ASSERT_EQ(loaderCalls.size(), 2u) << full;
        EXPECT_EQ(loaderCalls[1].path, tstrings::toUtf16(full + "\\bin\\deploy.dll")) << full;
    }
}

TEST_F(DeployLibLoaderTest, LoadingErrors) {
    struct Case {
        std::string home;
        const char* message;
    };
    // A library without the export: the C runtime stand-in under the deployment library's name.
    const std::wstring noExport = home_ + L" no export";
    // This second home gets no msvcr100.dll, which the loader tolerates, so the case gets as far
    // as looking up the export.
    CreateDirectoryW(noExport.c_str(), nullptr);
    CreateDirectoryW((noExport + L"\\bin").c_str(), nullptr);
    CopyFileW((home_ + L"\\bin\\msvcr100.dll").c_str(), (noExport + L"\\bin\\deploy.dll").c_str(), FALSE);
    const Case cases[] = {
        {"", "quorHome is empty. Fail to load deploy lib"},
        {home() + " missing", "Failed to load Deploy library"},
        {tstrings::toUtf8(noExport), "Failed to GetProcAddress(RegisterDeployEx)"},
    };
    for (const Case& c : cases) {
        try {
            DeployLibLoader loader(c.home);
            ADD_FAILURE() << "no error for " << c.home;
        } catch (const DeployLibLoader::DeployLibLoaderError& error) {
            EXPECT_STREQ(error.what(), c.message) << c.home;
        }
    }
    // TearDown knows only home_, so this folder is removed here, again from the inside out.
    DeleteFileW((noExport + L"\\bin\\deploy.dll").c_str());
    RemoveDirectoryW((noExport + L"\\bin").c_str());
    RemoveDirectoryW(noExport.c_str());
}

}  // namespace
