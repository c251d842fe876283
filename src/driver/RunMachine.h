#pragma once

#include <string>

#include "base/Prompts.h"
#include "metrics/MetricsRunValues.h"
#include "wizard/WizardFlow.h"

// The pages a test switch shows on their own.
enum class TestPage { kNone, kFinal, kProgress, kWelcome, kChangeFolder };

// The choices the loaded configuration makes for the run.
struct RunSettings {
    bool staticInstall = false;
    bool oemUpdate = false;
    bool silent = false;
    bool showVerifyPage = true;
    bool launchedFromQdk = false;
    unsigned short uiLanguage = 1033;
    std::string installDirectory;
    TestPage testPage = TestPage::kNone;
    // TEST_CONFIG_FILE_ERRORS: the configuration error to show instead of installing.
    bool showsConfigError = false;
    int configError = 0;
};

// What writing the package out of the installer's resources came to.
struct PackageWrite {
    enum Outcome { kWritten, kMissing, kLinked, kFailed };
    Outcome outcome = kWritten;
    // Where the package goes (kLinked names it in the log).
    std::string path;
    // kFailed: the exit code (the system error) and the failure as the user is told it.
    int exitCode = 0;
    std::string failure;
};

// A registry status call of the package engine's values: its result, and the thread's last
// error right after it, which the log shows beside it.
struct StatusCall {
    long result = 0;
    unsigned long systemError = 0;
};

// What the run reports to the collector at its end.
struct RunReport {
    int exitCode = 0;
    int autoUpdateResult = -99;
    std::string previousAutoUpdateVersion;
    std::string latestRuntimeKey;
    unsigned long statusError = 0;
    unsigned long extendedError = 0;
    MetricsRunValues run;
};

// Every step of a run that touches the machine or shows a page: the run decides, the machine
// acts. The steps log what they do; failures come back as values. An exception from a step
// ends the run (after its clean-up, once the install flag is held).
class RunMachine {
public:
    virtual ~RunMachine() = default;

    // Start-up.
    virtual void deletePatchCacheBaseImages() = 0;
    virtual bool isFamilyUpgrade() = 0;
    virtual void clearInstallStatus() = 0;
    // False when no runtime of this family is installed.
    virtual bool readLatestRuntimeKey(std::string& key) = 0;
    virtual bool readAutoUpdateVersion(std::string& version) = 0;

    // Configuration: the command line and the configuration files, with their errors shown
    // through `prompts`; false when they were refused. On success `settings` holds the run's
    // choices and the package's language transform and the country override are applied.
    virtual bool loadConfiguration(RunSettings& settings, Prompts& prompts) = 0;
    virtual void showTestPage(TestPage page, bool showVerifyPage) = 0;
    virtual void showConfigError(int code, Prompts& prompts) = 0;
    // The extra command line of the configuration goes to the package engine.
    virtual void takeExtraCommandLine() = 0;
    // A string of the installer's string table, in UTF-8.
    virtual std::string text(unsigned id) = 0;

    // Guards.
    virtual bool installInProgress() = 0;
    // The existing-installation check: 0 when a newer build is installed, kReinstallRefusalShown
    // when the user was told an installed static runtime stays, negative when the install may
    // not go on, positive when it may.
    virtual int checkReinstall(bool staticInstall, bool silent, Prompts& prompts) = 0;
    virtual int osIndex() = 0;
    virtual bool setInstallFlag() = 0;
    virtual void closeInstallFlag() = 0;

    // The package, written and held from the write to the end of the install.
    virtual PackageWrite writePackage() = 0;
    virtual void releasePackage() = 0;
    // Whether the package's path still names the file written and held; a false answer is
    // logged.
    virtual bool packageStillInPlace() = 0;
    virtual void fetchOnlineOptions(unsigned short uiLanguage, bool silent, MetricsRunValues& run) = 0;

    // The wizard; on kInstall the install is told that the wizard ran.
    virtual wizard::WizardResult runWizard(bool launchedFromQdk) = 0;
    virtual void reportCancelledFolderPage(const std::string& latestRuntimeKey,
                                           const std::string& previousAutoUpdateVersion,
                                           const MetricsRunValues& run) = 0;

    // The install.
    virtual StatusCall clearPackageStatus() = 0;
    // Sets the destination folder (when one was chosen) and logs the engine's command line.
    virtual void prepareCommandLine(const std::string& installDirectory) = 0;
    virtual bool exportConfiguration() = 0;
    virtual bool securityLevelIsMedium() = 0;
    virtual void setSilentInstallMarker() = 0;
    // False when the page could not be shown (logged); the install goes on without it.
    virtual bool startProgressPage() = 0;
    virtual void hideProgressPage() = 0;
    virtual void closeProgressPage() = 0;
    virtual int executePackage() = 0;
    // Whether the package asked for a second pass through "InstallStatus".
    virtual bool packageAsksForReinstall() = 0;

    // The pages after the install.
    virtual void showErrorPage(int exitCode) = 0;
    virtual void removeOutOfDateRuntimes() = 0;
    // `restartRequired`: the install is done once Windows restarts, which the complete page says.
    virtual void showFinalPanes(const std::string& installDirectory, bool showVerifyPage, bool securityText,
                                const std::string& method, bool restartRequired) = 0;

    // After the install.
    virtual void removeStrayLaunchers() = 0;
    virtual void restoreRuntimeConfig() = 0;
    virtual StatusCall readPackageStatus(unsigned long& statusError, unsigned long& extendedError) = 0;
    virtual int installAutoUpdate(bool oemUpdate) = 0;
    virtual void reportOutcome(const RunReport& report) = 0;
    virtual void removeMetrics() = 0;

    // The clean-up: the run's registry markers and policy values, and the scheduler's entry.
    virtual void removeRunMarkers() = 0;
    virtual void ensureSchedulerRunEntry() = 0;
};
