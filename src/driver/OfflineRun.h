#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "base/Prompts.h"
#include "cache/HeldPackage.h"
#include "metrics/MetricsRunValues.h"
#include "driver/BoxPrompts.h"
#include "system/HeldFolders.h"
#include "version/ThisBuild.h"
#include "msi/InstallAction.h"
#include "msi/InstallCallback.h"
#include "scrub/QuorScrubPingData.h"

class CSetupProgressDialog;
struct SystemFailure;
class InstallConfigData;

// One run of the offline installer, from its start-up steps to its clean-up: the choices the
// configuration makes, the guards that decide whether an install may start, the package
// written out of the resources and installed, and the registry markers removed at the end.
// Failures of the routines it calls come back as the run's exit code; exceptions that escape
// reach the caller, and exitCode() is then the code the run had reached.
class OfflineRun {
public:
    explicit OfflineRun(HINSTANCE instance);
    ~OfflineRun();
    OfflineRun(const OfflineRun&) = delete;
    OfflineRun& operator=(const OfflineRun&) = delete;

    // Runs every step after the first log lines; returns the exit code.
    int run();
    int exitCode() const { return exitCode_; }

private:
    // The run's message boxes: none in a silent run.
    Prompts& prompts();
    // A string of the installer's string table, in UTF-8.
    std::string text(unsigned id) const;
    void startUp();
    bool configure();
    bool passGuards();
    bool anotherInstallRunning() const;
    bool checkReinstall();
    void warnOnUnsupportedWindows();
    bool runTestSwitch();
    bool extractPackage();
    void endOnSystemFailure(const SystemFailure& failure);
    void fetchOnlineOptions();
    bool runWizard();
    void endCancelled(const char* message);
    bool install();
    bool exportRuntimeConfig();
    void chooseSecurityText();
    void executeWithProgressPage();
    void startProgressPage();
    void showFinalPages();
    void removeOutOfDateRuntimes();
    void executeWithReinstallRetry();
    void afterInstall();
    void recordFailedInstallStatus();
    void reportOutcome();
    void cleanUp();
    void cleanUpAfterException();
    bool verifyHeldPackage();

    HINSTANCE instance_;
    int exitCode_ = 1;
    BoxPrompts boxes_;
    SilentPrompts quiet_;
    // The install action and its callback exist before the configuration is read.
    msi::InstallAction action_;
    InstallCallback callback_;
    std::unique_ptr<InstallConfigData> config_;
    // The package's cache folders and the package, held from the write to the end of the
    // install.
    HeldFolders packageFolders_;
    HeldPackage package_;

    // The installer's own architecture: every choice that differs between the 32-bit and the
    // 64-bit build is made from it.
    const int arch_ = ThisBuild::arch();
    bool staticFlag_ = false;
    bool oemUpdate_ = false;
    bool silent_ = false;
    bool showVerifyPage_ = true;
    bool launchedFromQdk_ = false;
    bool familyUpgrade_ = false;
    bool securityTextFlag_ = false;
    unsigned short uiLanguage_ = 1033;
    std::string installDirectory_;
    std::string latestRuntimeKey_;
    // The collector's address, the country and the method: found by the online options step,
    // reported by the metrics.
    MetricsRunValues runValues_;
    // The auto-update component's version before this run ("XX" when there was none), and the
    // result of its install (-99 while not attempted).
    std::string previousAutoUpdateVersion_;
    int autoUpdateResult_ = -99;
    unsigned long statusError_ = 0;
    unsigned long extendedError_ = 0;
    // The progress page of an interactive install, from the start of the install to the end of
    // the run's pages; destroyed with the run on every path.
    std::unique_ptr<CSetupProgressDialog> progressPage_;
    // What the removal of out-of-date runtimes found and did, once it has run; its summary goes
    // to the install report.
    std::unique_ptr<qscrub::QuorScrubPingData> removalResult_;
    // The user cancelled the wizard: the run ends at once with 0, leaving what the cancel wrote.
    bool cancelled_ = false;
    // Set once the run holds the install flag: from then on the clean-up is owed, also when
    // an exception ends the run.
    bool cleanUpOwed_ = false;
};
