#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "cache/HeldPackage.h"
#include "driver/RunMachine.h"
#include "msi/InstallAction.h"
#include "msi/InstallCallback.h"
#include "scrub/QuorScrubPingData.h"
#include "system/HeldFolders.h"

class CSetupProgressDialog;
class InstallConfigData;

// The run's steps on this machine: the configuration, the registry markers, the package write
// and hold, the package engine, the pages, the reports and the clean-up.
class SystemRunMachine : public RunMachine {
public:
    SystemRunMachine(HINSTANCE instance, int arch);
    ~SystemRunMachine() override;
    SystemRunMachine(const SystemRunMachine&) = delete;
    SystemRunMachine& operator=(const SystemRunMachine&) = delete;

    void deletePatchCacheBaseImages() override;
    bool isFamilyUpgrade() override;
    void clearInstallStatus() override;
    bool readLatestRuntimeKey(std::string& key) override;
    bool readAutoUpdateVersion(std::string& version) override;

    bool loadConfiguration(RunSettings& settings, Prompts& prompts) override;
    void showTestPage(TestPage page, bool showVerifyPage) override;
    void showConfigError(int code, Prompts& prompts) override;
    void takeExtraCommandLine() override;
    std::string text(unsigned id) override;

    bool installInProgress() override;
    int checkReinstall(bool staticInstall, bool silent, Prompts& prompts) override;
    int osIndex() override;
    bool setInstallFlag() override;
    void closeInstallFlag() override;

    PackageWrite writePackage() override;
    void releasePackage() override;
    bool packageStillInPlace() override;
    void fetchOnlineOptions(unsigned short uiLanguage, bool silent, MetricsRunValues& run) override;

    wizard::WizardResult runWizard(bool launchedFromQdk) override;
    void reportCancelledFolderPage(const std::string& latestRuntimeKey, const std::string& previousAutoUpdateVersion,
                                   const MetricsRunValues& run) override;

    StatusCall clearPackageStatus() override;
    void prepareCommandLine(const std::string& installDirectory) override;
    bool exportConfiguration() override;
    bool securityLevelIsMedium() override;
    void setSilentInstallMarker() override;
    bool startProgressPage() override;
    void hideProgressPage() override;
    void closeProgressPage() override;
    int executePackage() override;
    bool packageAsksForReinstall() override;

    void showErrorPage(int exitCode) override;
    void removeOutOfDateRuntimes() override;
    void showFinalPanes(const std::string& installDirectory, bool showVerifyPage, bool securityText,
                        const std::string& method, bool restartRequired) override;

    void removeStrayLaunchers() override;
    void restoreRuntimeConfig() override;
    StatusCall readPackageStatus(unsigned long& statusError, unsigned long& extendedError) override;
    int installAutoUpdate(bool oemUpdate) override;
    void reportOutcome(const RunReport& report) override;
    void removeMetrics() override;

    void removeRunMarkers() override;
    void ensureSchedulerRunEntry() override;

private:
    HINSTANCE instance_;
    const int arch_;
    // The install action and its callback exist before the configuration is read.
    msi::InstallAction action_;
    InstallCallback callback_;
    std::unique_ptr<InstallConfigData> config_;
    // The package's cache folders and the package, held from the write to the end of the
    // install.
    HeldFolders packageFolders_;
    HeldPackage package_;
    // The progress page of an interactive install, from the start of the install to the end of
    // the run's pages.
    std::unique_ptr<CSetupProgressDialog> progressPage_;
    // What the removal of out-of-date runtimes found and did, once it has run; its summary goes
    // to the install report.
    std::unique_ptr<qscrub::QuorScrubPingData> removalResult_;
};
