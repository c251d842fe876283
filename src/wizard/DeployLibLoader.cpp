#include "wizard/DeployLibLoader.h"

#include <cstdint>
#include <vector>

#include "base/Logger.h"
#include "base/Tstrings.h"
#include "wizard/DeployRecords.h"

namespace {

// The library's own folder first for what it imports, then the system folder; nothing else.
const DWORD kLibrarySearch = LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32;

// The response record as the library reads it: two reserved fields around the number of result
// entries, then the address of the entries (natural alignment: 16 bytes in a 32-bit process).
struct ResponseRecord {
    // The field order and types are a binary contract with the library. In a 32-bit process count
    // lies at offset 4 and entries at 12; in a 64-bit one, four bytes of padding move entries to
    // 16 and the record grows to 24 bytes.
    int32_t reserved0;
    int32_t count;
    int32_t reserved1;
    void* entries;
};

bool isSeparator(char c) { return c == '\\' || c == '/'; }
bool isDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A drive with its root ("C:\...") or a share or device path ("\\server\share", "\\?\C:\...").
// Anything else ("qrt", "..\qrt", "C:qrt", "\qrt") depends on the current folder or drive, and
// the loader would look for it along its search path, which begins at the installer's folder.
bool isFullPath(const std::string& path) {
    const bool drive = path.size() >= 3 && isDriveLetter(path[0]) && path[1] == ':' && isSeparator(path[2]);
    return drive || (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]));
}

// The path must be absolute: both the search flags and the altered search path take the library's
// folder from it.
HMODULE loadByFullPath(const std::string& path, DeployLibLoader::LoadLibraryFunction load) {
    const std::wstring widePath = tstrings::toUtf16(path);
    HMODULE module = load(widePath.c_str(), nullptr, kLibrarySearch);
    // A loader without the search flags rejects them (as for the system's own libraries). The
    // path is a full one (checked before), so the altered search path still loads this very file.
    if (!module && GetLastError() == ERROR_INVALID_PARAMETER) {
        QRT_LOG_INFO("Loader without search flags: loading " << path << " with the altered search path");
        // Tried just for ERROR_INVALID_PARAMETER, so a missing or broken library is not loaded a
        // second time under the looser search rules.
        module = load(widePath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    }
    return module;
}

}  // namespace

const char* const DeployLibLoader::kRuntimeLibrary = "msvcr100.dll";
const char* const DeployLibLoader::kDeployLibrary = "deploy.dll";

DeployLibLoader::DeployLibLoader(const std::string& quorHome, LoadLibraryFunction load) {
    if (quorHome.empty()) {
        QRT_LOG_ERROR("quorHome is empty. Fail to load deploy lib.");
        throw DeployLibLoaderError("quorHome is empty. Fail to load deploy lib");
    }
    QRT_LOG_INFO("DeployLibLoader: quorHome is " << quorHome);
    if (!isFullPath(quorHome)) {
        QRT_LOG_ERROR("quorHome is not a full path: " << quorHome);
        QRT_LOG_ERROR("Failed to load Deploy library");
        throw DeployLibLoaderError("Failed to load Deploy library");
    }
    const std::string runtimePath = quorHome + "\\bin\\" + kRuntimeLibrary;
    const std::string deployPath = quorHome + "\\bin\\" + kDeployLibrary;
    QRT_LOG_INFO("DeployLib path is " << deployPath);
    // The deployment library may need it; it may also be absent when the library needs none.
    runtime_.reset(loadByFullPath(runtimePath, load));
    if (!runtime_) QRT_LOG_INFO("C runtime library not loaded, error " << GetLastError());
    deploy_.reset(loadByFullPath(deployPath, load));
    if (!deploy_) {
        QRT_LOG_ERROR("Failed to load Deploy library");
        throw DeployLibLoaderError("Failed to load Deploy library");
    }
    registerDeployEx_ = reinterpret_cast<RegisterDeployEx>(
        reinterpret_cast<void*>(GetProcAddress(deploy_.get(), "RegisterDeployEx")));
    if (!registerDeployEx_) {
        QRT_LOG_ERROR("Failed to GetProcAddress(RegisterDeployEx)");
        throw DeployLibLoaderError("Failed to GetProcAddress(RegisterDeployEx)");
    }
}

DeployLibLoader::~DeployLibLoader() { unload(); }

void DeployLibLoader::unload() {
    // Cleared first, so that a question asked after unload returns -1 instead of jumping into a
    // freed library. Calling unload twice is harmless, and the destructor relies on that.
    registerDeployEx_ = nullptr;
    deploy_.reset();
    runtime_.reset();
}

int DeployLibLoader::QueryDeployForUserStatus(int query, int value) {
    static const char* const kQueryLines[] = {
        "RegisterDeployEx: query userWebQuorStatus", "RegisterDeployEx: query userPreviousDecisionsExist",
        "RegisterDeployEx: query clearUserPreviousDecisions", "RegisterDeployEx: query resetUserPreviousDecisions"};
    if (!registerDeployEx_) return -1;
    deploy::Response response(1);
    // The record merely points into response.results, so response must stay alive and its vector
    // must not be resized until the answer is read. One entry gives count 1 and a 32-byte buffer.
    ResponseRecord record = {0, static_cast<int32_t>(response.count), 0, response.results.data()};
    if (query >= deploy::kUserWebStatus && query <= deploy::kResetPreviousDecisions)
        QRT_LOG_INFO(kQueryLines[query - 1]);
    std::vector<uint8_t> request = deploy::requestBytes(query, value);
    QRT_LOG_INFO("Calling RegisterDeployEx...");
    // The export's return value tells whether the call worked, zero meaning failure; the answer to
    // the question comes back separately, in the result entry.
    if (registerDeployEx_(request.data(), &record) == 0) {
        QRT_LOG_ERROR("RegisterDeployEx call failed");
        return -1;
    }
    const int answer = response.answer();
    QRT_LOG_INFO(tstrings::format("RegisterDeployEx call returned query_res = %d ( 1 - yes/ok, 0 - no/(not found), -1 - "
                                  "error during execution)",
                                  answer));
    return answer;
}

bool DeployLibLoader::isQuorPluginDisabled() {
    // Just an explicit 0 counts as disabled. A failed call gives -1 and so false, and the plugin
    // page is not offered on the strength of an error.
    const bool disabled = QueryDeployForUserStatus(deploy::kUserWebStatus, 0) == 0;
    LogResult(disabled, "isQuorPluginDisabled");
    return disabled;
}

bool DeployLibLoader::isPreviousSecurityDecisionsExist() {
    // Here 1 is the answer that counts, so both 0 and -1 become false. The 30 travels in the
    // request's value field at offset 40.
    const bool exist = QueryDeployForUserStatus(deploy::kPreviousDecisionsExist, 30) == 1;
    LogResult(exist, "isPreviousSecurityDecisionsExist");
    return exist;
}

bool DeployLibLoader::doClearUserPreviousDecisions() {
    const bool done = QueryDeployForUserStatus(deploy::kClearPreviousDecisions, 30) == 1;
    LogResult(done, "doClearUserPreviousDecisions");
    return done;
}

bool DeployLibLoader::doResetUserPreviousDecisions() {
    const bool done = QueryDeployForUserStatus(deploy::kResetPreviousDecisions, 0) == 1;
    LogResult(done, "doResetUserPreviousDecisions");
    return done;
}

void DeployLibLoader::LogResult(bool ok, const std::string& name) {
    // "return false" in the log is the wrapper's result and not necessarily an error: an enabled
    // plugin logs it too.
    QRT_LOG_INFO("DeployLibLoader::" << name << (ok ? "() succeed" : "() return false"));
}
