#include <windows.h>

#include <cstdio>

#include "ProductCodeSequence.h"
#include "QCleaner.h"
#include "QuorScrub.h"
#include "base/LogPlatform.h"
#include "base/Logger.h"
#include "base/SystemErrorText.h"
#include "base/Tstrings.h"
#include "registry/RegKey.h"
#include "system/Executor.h"
#include "system/MsiexecPath.h"
#include "system/SysInfo.h"

namespace qscrub {

namespace {

const char* const kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// The removal's own record of a tool that could not be started, beside the user's other
// temporary files. Appended through the log's writer, which never writes through a link planted
// in the file's place.
void recordCannotExecute() {
    std::string folder = SysInfo::getTempDir();
    if (folder.empty()) folder = "%TEMP%";
    const std::string path = folder + "\\QuorScrub.log";
    if (logplatform::appendDenyingWriters(path, std::string(), "Cannot execute msiexec.exe") != logplatform::AppendResult::kAppended)
        std::fprintf(stderr, "Create-File-Wrapper:%s\n", systemMessageText(GetLastError()).c_str());
    std::fprintf(stderr, "Cannot execute misexec.exe\n");
}

// In the runtime's own view: a 32-bit runtime's key lies under WOW6432Node, which the 64-bit
// installer's default view never reaches, and a 64-bit runtime's key outside it, which the
// 32-bit installer's default view never reaches.
// The product's entry in the list of installed programs goes only with the product: after a
// removal, or when the engine does not know the product (the entry is then an orphan). A removal
// that failed or was refused leaves the runtime installed, and its entry with it.
bool registrationIsGone(int32_t exitCode) {
    return QuorScrub::isSuccessExitCode(exitCode) || exitCode == QuorScrub::kUnknownProduct;
}

// A tool that cannot be started, or an engine held by another install, meets every next product
// code the same way.
bool stopsEveryAttempt(int32_t exitCode) {
    return exitCode == QuorScrub::kCannotStart || exitCode == QuorScrub::kAnotherInstallRunning;
}

void removeUninstallRegistration(const std::string& productCode, bool is64) {
    RegKey::tryDeleteKey(is64 ? RegKey::hklm64() : RegKey::hklm32(), kUninstallKey + productCode);
}

}  // namespace

bool QuorScrub::uninstallProduct(const std::string& productCode, bool is64, int32_t& exitCode) {
    std::string msiexec;
    bool started = false;
    if (GetMsiexecPath(msiexec)) {
        // By its full path: the search path starts with the installer's own folder, where a
        // planted MsiExec.exe would otherwise run with the installer's rights.
        Executor executor(msiexec, uninstallArguments(productCode));
        executor.setWait(true);
        started = executor.startExecution();
        if (started) exitCode = static_cast<int32_t>(executor.finishExecution());
    }
    if (!started) {
        QRT_LOG_ERROR("Cannot execute msiexec.exe for " << productCode << ": " << systemErrorText(GetLastError()));
        recordCannotExecute();
        exitCode = kCannotStart;
        return false;
    }
    if (registrationIsGone(exitCode)) removeUninstallRegistration(productCode, is64);
    return isSuccessExitCode(exitCode);
}

bool QuorScrub::uninstallQRTVersion(const std::string& version, bool is64, int32_t* exitCode) {
    const int arch = is64 ? 64 : 32;
    int32_t reported = 0;
    bool removed = false;
    if (QCleaner::isRegistered(version, is64)) {
        ProductCodeSequence codes(version, arch);
        std::string code;
        bool answered = false;  // some code got an answer other than "unknown product"
        while (codes.next(code)) {
            int32_t attempt = 0;
            removed = uninstallProduct(code, is64, attempt);
            // The first real answer names the cause; the codes after it mostly answer "unknown".
            if (removed || !answered) reported = attempt;
            answered = answered || attempt != kUnknownProduct;
            if (removed || stopsEveryAttempt(attempt)) break;
        }
    }
    if (exitCode != nullptr) *exitCode = reported;
    if (removed) {
        QRT_LOG_INFO(tstrings::format("%s %dbit successfully uninstalled", version.c_str(), arch));
        return true;
    }
    QRT_LOG_ERROR(tstrings::format("Failed to uninstall %s %dbit", version.c_str(), arch)
                  << " failed with " << systemMessageText(static_cast<DWORD>(reported)));
    return false;
}

}  // namespace qscrub
