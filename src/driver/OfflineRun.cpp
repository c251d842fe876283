#include "driver/OfflineRun.h"

#include <string>

#include "base/Logger.h"
#include "autoupdate/AutoUpdateInstall.h"
#include "autoupdate/AutoUpdateVersion.h"
#include "base/Tstrings.h"
#include "cache/SystemFailure.h"
#include "cache/InstallFlag.h"
#include "cache/CacheFolders.h"
#include "cache/PackageExtraction.h"
#include "cache/PatchCache.h"
#include "cache/StrayLaunchers.h"
#include "config/InstallConfigData.h"
#include "config/ReportConfigError.h"
#include "driver/ConfigurationSteps.h"
#include "driver/ExitCode.h"
#include "locale/StringResource.h"
#include "locale/Locale.h"
#include "metrics/LatestQrtKey.h"
#include "metrics/MetricsRunValues.h"
#include "metrics/NotifyInstall.h"
#include "metrics/ProductValues.h"
#include "metrics/QrtMetrics.h"
#include "msi/InstallCommandLine.h"
#include "msi/InstallState.h"
#include "online/OptionsFromXml.h"
#include "registry/RegistryNames.h"
#include "reinstall/ReinstallCheck.h"
#include "removal/QuorScrubSequence.h"
#include "resources/resource.h"
#include "system/FileUtils.h"
#include "system/HeldFolders.h"
#include "system/SysInfo.h"
#include "wizard/CChangeFolder.h"
#include "wizard/CSetupCompleteError.h"
#include "wizard/CSetupProgressDialog.h"
#include "wizard/CWelcomeDialog.h"
#include "wizard/SecurityPrompts.h"
#include "wizard/WizardDialogPages.h"
#include "wizard/WizardFlow.h"

namespace {

using exitcode::kConfigurationRefused;
using exitcode::kRefused;
static_assert(exitcode::kPackageLinked == static_cast<int>(HeldFolders::kLinkRefused), "the link refusal's code");
static_assert(exitcode::kPackageChanged == ERROR_FILE_INVALID, "the changed package's code");
// Windows XP, Server 2003 and older.
const int kLastUnsupportedOsIndex = 1;

std::string formatStatusFailure(const char* what, LSTATUS result) {
    return tstrings::format("%s  Return Code: %ld, ErrorCode: %lu", what, static_cast<long>(result),
                            static_cast<unsigned long>(GetLastError()));
}

}  // namespace

OfflineRun::OfflineRun(HINSTANCE instance) : instance_(instance) { action_.callback = &callback_; }

OfflineRun::~OfflineRun() = default;

Prompts& OfflineRun::prompts() {
    if (silent_) return quiet_;
    return boxes_;
}

std::string OfflineRun::text(unsigned id) const { return tstrings::toUtf8(StringResource(id, instance_).wide()); }

int OfflineRun::run() {
    startUp();
    if (!configure() || !passGuards()) return exitCode_;
    try {
        if (extractPackage() && install()) afterInstall();
    } catch (...) {
        progressPage_.reset();
        cleanUpAfterException();
        throw;
    }
    progressPage_.reset();
    if (cancelled_) return exitCode_;
    cleanUp();
    return exitCode_;
}

void OfflineRun::startUp() {
    DeletePatchCacheBaseImages();
    familyUpgrade_ = IsThisAFamilyUpgrade(arch_);
    SetInstallStatus(nullptr);
    runValues_ = MetricsRunValues();
    if (!GetLatestQrtKey(arch_, latestRuntimeKey_)) latestRuntimeKey_.clear();
    if (!ReadAUVersion(previousAutoUpdateVersion_)) {
        previousAutoUpdateVersion_ = "XX";
        logit("No Old AU Version found\n");
    }
}

bool OfflineRun::configure() {
    logit("Wrapper Load ConfigSettings...");
    config_.reset(new InstallConfigData(instance_, boxes_));
    InstallConfigData& config = *config_;
    if (config.LoadConfigSettings(GetCommandLineW()) != 0) {
        logit("Error occurred while loading configuration settings. Exiting installer.");
        exitCode_ = kConfigurationRefused;
        return false;
    }
    staticFlag_ = config.GetBoolSetting(BoolKey::Static);
    oemUpdate_ = config.IsBoolSettingOn(BoolKey::OemUpdate);
    silent_ = config.IsSilentInstall();
    showVerifyPage_ = !config.IsBoolSettingOn(BoolKey::NoVerify);
    launchedFromQdk_ = config.IsBoolSettingOn(BoolKey::LaunchedFromQdk);
    uiLanguage_ = ChooseUserInterfaceLanguage(config);
    SelectLanguageTransform(uiLanguage_, action_);
    ApplyCountryOverride(config);
    installDirectory_ = InstallDirectorySetting(config);

    if (runTestSwitch()) return false;
    if (config.HasSetting(IntKey::TestConfigFileErrors)) {
        const int code = config.GetIntSetting(IntKey::TestConfigFileErrors);
        logit("TEST_CONFIG_FILE_ERRORS enabled.");
        logit("Show error " + std::to_string(code));
        ReportConfigError(instance_, code, "<path_to_config_file>", prompts());
        exitCode_ = exitcode::kSuccess;
        return false;
    }
    action_.extraCommandLine = ExtraCommandLine(config);
    return true;
}

// Each test switch shows its page alone and ends the run with 0; only the first that is on acts.
bool OfflineRun::runTestSwitch() {
    const InstallConfigData& config = *config_;
    if (config.IsBoolSettingOn(BoolKey::TestFinalDialog)) {
        ShowSetupCompleteForTest(instance_, showVerifyPage_);
    } else if (config.IsBoolSettingOn(BoolKey::TestProgressDialog)) {
        CSetupProgressDialog(instance_).doModal(GetActiveWindow());
    } else if (config.IsBoolSettingOn(BoolKey::TestWelcomeDialog)) {
        CWelcomeDialog(instance_).doModal(GetActiveWindow());
    } else if (config.IsBoolSettingOn(BoolKey::TestChangeDialog)) {
        CChangeFolder(instance_, config).doModal(GetActiveWindow());
    } else {
        return false;
    }
    exitCode_ = exitcode::kSuccess;
    return true;
}

bool OfflineRun::passGuards() {
    if (anotherInstallRunning()) {
        prompts().tell(Prompts::Kind::kInformation, text(IDS_INSTALL_IN_PROGRESS_CAPTION),
                       text(IDS_INSTALL_IN_PROGRESS_TEXT));
        logit("Another Quor installation is in progress. You must complete that installation before you can run "
              "this installer.");
        exitCode_ = kRefused;
        return false;
    }
    if (!checkReinstall()) return false;
    if (!ThisBuild::offersVerifyPage(arch_)) {
        logit("The installer is 64 bit, set bShowVerifyPage = FALSE");
        showVerifyPage_ = false;
    }
    warnOnUnsupportedWindows();
    if (!launchedFromQdk_ && !SetInstallFlag()) {
        exitCode_ = kRefused;
        return false;
    }
    cleanUpOwed_ = true;
    return true;
}

// A second look rules out an installer that was just ending; the development kit's installer
// runs this one while it holds the flag itself.
bool OfflineRun::anotherInstallRunning() const {
    return IsInstallInProgress() && !launchedFromQdk_ && IsInstallInProgress();
}

bool OfflineRun::checkReinstall() {
    logit("Wrapper, check for reinstall case..");
    const int first = CheckReinstallCase(arch_, staticFlag_, silent_, prompts());
    if (first == 0) {
        logit("A newer QRT  build already exists. Exit install");
        exitCode_ = exitcode::kSuccess;
        return false;
    }
    // After the same version was uninstalled, the second look finds nothing left.
    const int answer = first == kReinstallRefusalShown ? first : CheckReinstallCase(arch_, staticFlag_, silent_, prompts());
    if (answer == kReinstallRefusalShown) {
        // The user has been told that the installed runtime stays: not a failure of the run.
        exitCode_ = exitcode::kSuccess;
        return false;
    }
    if (answer < 0) {
        exitCode_ = kRefused;
        return false;
    }
    return true;
}

void OfflineRun::warnOnUnsupportedWindows() {
    if (SysInfo::getOsIndex() > kLastUnsupportedOsIndex) return;
    prompts().tell(Prompts::Kind::kWarning, text(IDS_WARNING_CAPTION),
                   tstrings::fillPlaceholders(text(IDS_OLD_WINDOWS_TEXT), {"8"}));
    logit("This is an unsupported operationg system.");
}

bool OfflineRun::extractPackage() {
    // A folder that cannot be made shows when the package is written; a link ends the run.
    const DWORD prepared =
        CacheFolders::forCurrentUser().prepareMsiCache(arch_, packageFolders_, action_.packagePath);
    action_.logPath = config_->GetLogFilePath();
    logit("Wrapper: Extract MSI ...");
    SystemFailure failure;
    const int extracted = prepared == HeldFolders::kLinkRefused
                              ? static_cast<int>(kPackageLinkRefused)
                              : ExtractInstallerResource(instance_, IDR_RUNTIME_PACKAGE, action_.packagePath, failure,
                                                         &package_);
    if (extracted == kPackageWriteFailed) {
        endOnSystemFailure(failure);
        return false;
    }
    if (extracted == kPackageLinkRefused) {
        logit("The package cache " + action_.packagePath + " is reached through a link. Exit install");
        exitCode_ = exitcode::kPackageLinked;
        return false;
    }
    if (extracted == 0) {
        exitCode_ = exitcode::kPackageMissing;
        return false;
    }
    fetchOnlineOptions();
    return true;
}

// A failure that leaves nothing to go on with: the run ends with the system error, through its
// clean-up. An interactive run also shows the failure in a box captioned "Error"; a silent run
// shows nothing, since an unattended deployment would wait for the box forever.
void OfflineRun::endOnSystemFailure(const SystemFailure& failure) {
    prompts().tell(Prompts::Kind::kPlain, "Error", failure.describe());
    exitCode_ = failure.exitCode();
}

// Once per run; whatever the network does, the install goes on.
void OfflineRun::fetchOnlineOptions() {
    std::string options;
    GetOptionsFromXmlIfOnline(options, instance_, uiLanguage_,
                              FileUtils::dirname(action_.packagePath), silent_, runValues_);
}

// Welcome and, on request, destination folder. False when the user cancelled: the run then ends
// at once with 0, without the clean-up, so that a declined install stays on record.
bool OfflineRun::runWizard() {
    WizardDialogPages pages(instance_, *config_);
    const wizard::WizardResult result = wizard::runWizard(pages, launchedFromQdk_);
    switch (result.outcome) {
        case wizard::WizardOutcome::kCancelledOnWelcome:
            endCancelled("The user cancelled from Welcome dialog. Exit code: 0");
            return false;
        case wizard::WizardOutcome::kCancelledOnFolder:
            NotifyCancelledFolderPage(*config_, &latestRuntimeKey_, previousAutoUpdateVersion_, runValues_);
            endCancelled("The user cancelled from Change Folder dialog. Exit code: 0");
            return false;
        case wizard::WizardOutcome::kInstall:
            break;
    }
    action_.properties["SKIPLICENSE"] = "1";
    action_.properties["PROG"] = "0";
    action_.properties["ENDDIALOG"] = "0";
    if (result.folderChosen) installDirectory_ = result.folder;
    return true;
}

void OfflineRun::endCancelled(const char* message) {
    package_.release();
    packageFolders_.release();
    CloseInstallFlag();
    cleanUpOwed_ = false;
    cancelled_ = true;
    logit(message);
    exitCode_ = exitcode::kSuccess;
}

bool OfflineRun::install() {
    if (!silent_ && !runWizard()) return false;
    const LSTATUS cleared = ClearMSIStatus();
    if (cleared != ERROR_SUCCESS) {
        logit(formatStatusFailure("initial ClearMSIStatus() failed.", cleared));
        // A status that cannot be cleared would be mistaken for this install's own, so the
        // install does not start; the run reports the failure instead of success.
        exitCode_ = static_cast<int>(cleared);
        return false;
    }
    if (!installDirectory_.empty()) action_.properties["INSTALLDIR"] = installDirectory_;
    logit("MSI command line: " + msi::commandLine(action_));
    if (!exportRuntimeConfig()) return false;
    chooseSecurityText();

    logit("Wrapper: Execute MSI ...");
    statusError_ = extendedError_ = 0;
    executeWithProgressPage();
    return true;
}

void OfflineRun::executeWithProgressPage() {
    if (silent_) {
        SetSilentInstallMarker();
        executeWithReinstallRetry();
        return;
    }
    startProgressPage();
    executeWithReinstallRetry();
    if (progressPage_) progressPage_->hide();
    showFinalPages();
    // The progress page goes after the final pages.
    progressPage_.reset();
}

// After a failed install the incomplete page with the engine's code; after a successful one
// (unless the development kit started the install) the removal of out-of-date runtimes, then
// the final panes.
void OfflineRun::showFinalPages() {
    if (exitCode_ != 0) {
        CSetupCompleteError page(instance_);
        page.errorCode = exitCode_;
        page.doModal(GetActiveWindow());
        return;
    }
    if (launchedFromQdk_) return;
    removeOutOfDateRuntimes();
    FinishUIInstallationWithSecurityPrompts(instance_, installDirectory_, showVerifyPage_, securityTextFlag_,
                                            runValues_.method);
}

// Offers the removal of out-of-date runtimes; its record goes to the install report. The
// install has succeeded by now: a failure here, even in listing the installed runtimes, costs
// the removal and never the rest of the run.
void OfflineRun::removeOutOfDateRuntimes() {
    try {
        removalResult_.reset(new qscrub::QuorScrubPingData(qscrub::runSequence()));
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
}

// A progress page that cannot be shown costs the user the bar, not the install.
void OfflineRun::startProgressPage() {
    try {
        progressPage_.reset(new CSetupProgressDialog(instance_));
        if (progressPage_->start()) return;
        const DWORD error = GetLastError();
        QRT_LOG_ERROR("The progress page could not be created, error " << error);
        progressPage_.reset();
        SetLastError(error);
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
        progressPage_.reset();
    }
}

bool OfflineRun::exportRuntimeConfig() {
    logit("...Exporting config settings");
    InstallConfigData& config = *config_;
    int result = 0;
    if (config.backup().equalsOrThrow(config.exported())) {
        logit("Nothing new to export to runtime.");
    } else if (config.exported().isEmptyOrThrow()) {
        logit("Removing runtime config file IF EXIST.");
        config.DeleteRuntimeConfigFile();
    } else {
        result = config.ExportConfigSettings(config.exported(), false);
    }
    if (result == 0) return true;
    logit("Error occurred while exporting configuration settings. Exiting installer.");
    // Nothing was installed: the run ends as a configuration failure, never as a success.
    exitCode_ = kConfigurationRefused;
    return false;
}

void OfflineRun::chooseSecurityText() {
    InstallConfigData& config = *config_;
    if (config.HasSetting(IntKey::WebQuorSecurityLevel) && config.GetIntSetting(IntKey::WebQuorSecurityLevel) == 2) {
        logit("WEB_QUOR_SECURITY_LEVEL set to MED/2");
    } else if (familyUpgrade_) {
        logit("Upgrade install and Security level >2, show the Med->High Security text");
        securityTextFlag_ = true;
    }
}

// The package may ask for a second pass through "InstallStatus"; a run that skipped it would
// report an install as done that the package itself declared unfinished, silent or not.
void OfflineRun::executeWithReinstallRetry() {
    if (!verifyHeldPackage()) return;
    exitCode_ = ExecCommand(action_);
    std::string status;
    if (!GetProductValue(regnames::kInstallStatus, status) || status != "reinstall") return;
    const LSTATUS cleared = ClearMSIStatus();
    if (cleared != ERROR_SUCCESS) {
        logit(formatStatusFailure("ClearMSIStatus() failed.", cleared));
        exitCode_ = static_cast<int>(cleared);
        return;
    }
    statusError_ = extendedError_ = 0;
    SetInstallStatus(nullptr);
    if (!verifyHeldPackage()) return;
    exitCode_ = ExecCommand(action_);
}

// The engine opens the package by its path: make sure that path still names the file written
// and held, not one put in its place through a renamed folder or a link. When it does not, the
// install does not run and the run ends as a failed install, with its clean-up: the runtime
// configuration is restored and the registry markers are removed.
bool OfflineRun::verifyHeldPackage() {
    if (package_.isStillAtPath()) return true;
    logit(describeSystemFailure("Installer : Wrapper.VerifyPackage " + action_.packagePath, exitcode::kPackageChanged));
    exitCode_ = exitcode::kPackageChanged;
    return false;
}

void OfflineRun::afterInstall() {
    package_.release();
    packageFolders_.release();
    RemoveStrayRuntimeLaunchers();
    if (exitCode_ != 0) {
        config_->RestoreRuntimeConfig();
        recordFailedInstallStatus();
    } else {
        autoUpdateResult_ =
            PrepareAndInstallAutoUpdate(instance_, oemUpdate_, config_->GetBoolSetting(BoolKey::AutoUpdate));
        logit("Auto update result: " + std::to_string(autoUpdateResult_));
    }
    reportOutcome();
    if (oemUpdate_) RemoveQrtMetrics();
}

void OfflineRun::reportOutcome() {
    const std::string deployStatus = GetDeployStatus("YY");
    InstallOutcome outcome;
    outcome.latestRuntimeKey = &latestRuntimeKey_;
    outcome.exitCode = exitCode_;
    outcome.autoUpdateResult = autoUpdateResult_;
    outcome.previousAutoUpdateVersion = previousAutoUpdateVersion_;
    outcome.secondKey = &latestRuntimeKey_;
    outcome.deployStatus = &deployStatus;
    outcome.statusError = statusError_;
    outcome.extendedError = extendedError_;
    outcome.run = runValues_;
    std::string removalSummary;
    if (removalResult_) {
        removalSummary = removalResult_->createUninstallPing();
        outcome.removalSummary = &removalSummary;
    }
    NotifyInstall(*config_, outcome);
}

void OfflineRun::recordFailedInstallStatus() {
    // Read straight into the run's values: when the package left only one of them, the one
    // read still goes to the report.
    const LSTATUS read = GetMSIStatus(&statusError_, &extendedError_);
    if (read != ERROR_SUCCESS) logit(formatStatusFailure("GetMSIStatus() failed.", read));
    logit("Package status error: " + std::to_string(statusError_) + ", extended error: " +
          std::to_string(extendedError_));
    const LSTATUS cleared = ClearMSIStatus();
    if (cleared != ERROR_SUCCESS) logit(formatStatusFailure("ClearMSIStatus() after get failed.", cleared));
}

void OfflineRun::cleanUp() {
    cleanUpOwed_ = false;
    package_.release();
    packageFolders_.release();
    RemoveSilentInstallMarker();
    SetInstallStatus(nullptr);
    SetPolicyValue(nullptr, "VisitorId");
    SetPolicyValue(nullptr, "Method");
    CloseInstallFlag();
    if (!oemUpdate_) EnsureUpdateSchedulerRunEntry();
}

// The registry markers of the run must not outlive it: a silent-install marker left behind
// would make every later install look silent to the package.
void OfflineRun::cleanUpAfterException() {
    if (!cleanUpOwed_) return;
    try {
        cleanUp();
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
}
