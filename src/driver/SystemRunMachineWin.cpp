/*
 * Carries out the steps of an offline install on the real Windows system, mostly by passing them
 * on to the cache, registry, engine and wizard helpers. loadConfiguration creates config_, which
 * many later steps dereference, so it has to come before them. The engine call is built up in
 * action_: the language transform, the package and log paths, the extra command line and the
 * properties are added by separate steps, and executePackage hands over what has gathered there.
 * package_ and packageFolders_ hold what writePackage prepared until releasePackage lets go.
 * progressPage_ and removalResult_ may stay empty, and the methods that use them allow for that.
 */
#include "driver/SystemRunMachine.h"

#include <string>

#include "autoupdate/AutoUpdateInstall.h"
#include "autoupdate/AutoUpdateVersion.h"
#include "base/Logger.h"
#include "base/SystemErrorText.h"
#include "base/Tstrings.h"
#include "cache/CacheFolders.h"
#include "cache/InstallFlag.h"
#include "cache/PackageExtraction.h"
#include "cache/PatchCache.h"
#include "cache/StrayLaunchers.h"
#include "cache/SystemFailure.h"
#include "config/InstallConfigData.h"
#include "config/PackageSettings.h"
#include "config/ReportConfigError.h"
#include "driver/ConfigurationSteps.h"
#include "driver/ExitCode.h"
#include "locale/StringResource.h"
#include "metrics/LatestQrtKey.h"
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
#include "system/SysInfo.h"
#include "wizard/CChangeFolder.h"
#include "wizard/CSetupCompleteError.h"
#include "wizard/CSetupProgressDialog.h"
#include "wizard/CWelcomeDialog.h"
#include "wizard/SecurityPrompts.h"
#include "wizard/WizardDialogPages.h"

namespace {

// The exit codes are defined apart from the values they have to match, so the build stops here if
// either side is renumbered.
static_assert(exitcode::kPackageLinked == static_cast<int>(HeldFolders::kLinkRefused), "the link refusal's code");
static_assert(exitcode::kPackageChanged == ERROR_FILE_INVALID, "the changed package's code");

// The thread's last error is read right after the call it belongs to.
StatusCall statusCall(LSTATUS result) { return StatusCall{static_cast<long>(result), GetLastError()}; }

TestPage testPageOf(const InstallConfigData& config) {
    // Only the first switch that is on acts.
    if (config.IsBoolSettingOn(BoolKey::TestFinalDialog)) return TestPage::kFinal;
    // The order of these tests is the precedence: with both the progress and the change switch on,
    // the progress page is chosen.
    if (config.IsBoolSettingOn(BoolKey::TestProgressDialog)) return TestPage::kProgress;
    if (config.IsBoolSettingOn(BoolKey::TestWelcomeDialog)) return TestPage::kWelcome;
    if (config.IsBoolSettingOn(BoolKey::TestChangeDialog)) return TestPage::kChangeFolder;
    return TestPage::kNone;
}

}  // namespace

// action_ keeps the address of a member of this same object, so a copied or moved machine would
// leave its action_ pointing at the old one's callback.
SystemRunMachine::SystemRunMachine(HINSTANCE instance, int arch) : instance_(instance), arch_(arch) {
    action_.callback = &callback_;
}

// Defined here, where the types behind config_, progressPage_ and removalResult_ are complete and
// can be deleted.
SystemRunMachine::~SystemRunMachine() = default;

void SystemRunMachine::deletePatchCacheBaseImages() { DeletePatchCacheBaseImages(); }

bool SystemRunMachine::isFamilyUpgrade() { return IsThisAFamilyUpgrade(arch_); }

void SystemRunMachine::clearInstallStatus() { SetInstallStatus(nullptr); }

bool SystemRunMachine::readLatestRuntimeKey(std::string& key) { return GetLatestQrtKey(arch_, key); }

bool SystemRunMachine::readAutoUpdateVersion(std::string& version) { return ReadAUVersion(version); }

// Returns false before it touches settings when the configuration is refused, so the caller's
// values count only after true. Besides filling settings it prepares action_: "/lang=1031" adds
// the transform ":1031", while English, 1033, adds none.
bool SystemRunMachine::loadConfiguration(RunSettings& settings, Prompts& prompts) {
    config_.reset(new InstallConfigData(instance_, prompts));
    InstallConfigData& config = *config_;
    // The process's own command line is parsed here; the text that RunOfflineInstaller receives
    // goes to the log alone.
    if (config.LoadConfigSettings(GetCommandLineW()) != 0) return false;
    settings.staticInstall = config.GetBoolSetting(BoolKey::Static);
    settings.oemUpdate = config.IsBoolSettingOn(BoolKey::OemUpdate);
    settings.silent = config.IsSilentInstall();
    // The switch says what to leave out and the setting says what to show, hence the negation.
    settings.showVerifyPage = !config.IsBoolSettingOn(BoolKey::NoVerify);
    settings.launchedFromQdk = config.IsBoolSettingOn(BoolKey::LaunchedFromQdk);
    settings.uiLanguage = ChooseUserInterfaceLanguage(config);
    SelectLanguageTransform(settings.uiLanguage, action_);
    // The result is not needed: a country that cannot be stored is logged, and the run goes on.
    ApplyCountryOverride(config);
    settings.installDirectory = InstallDirectorySetting(config);
    settings.testPage = testPageOf(config);
    // The presence of the setting decides, not its value, so an error code of 0 still asks for the
    // error message.
    settings.showsConfigError = config.HasSetting(IntKey::TestConfigFileErrors);
    if (settings.showsConfigError) settings.configError = config.GetIntSetting(IntKey::TestConfigFileErrors);
    return true;
}

void SystemRunMachine::showTestPage(TestPage page, bool showVerifyPage) {
    switch (page) {
        case TestPage::kFinal:
            ShowSetupCompleteForTest(instance_, showVerifyPage);
            break;
        case TestPage::kProgress:
            CSetupProgressDialog(instance_).doModal(GetActiveWindow());
            break;
        case TestPage::kWelcome:
            CWelcomeDialog(instance_).doModal(GetActiveWindow());
            break;
        case TestPage::kChangeFolder:
            // This page works on the loaded configuration, so loadConfiguration must have
            // succeeded before it is shown.
            CChangeFolder(instance_, *config_).doModal(GetActiveWindow());
            break;
        case TestPage::kNone:
            break;
    }
}

void SystemRunMachine::showConfigError(int code, Prompts& prompts) {
    // The message takes a file path, and a test error has no file behind it, so a fixed
    // placeholder fills the gap.
    ReportConfigError(instance_, code, "<path_to_config_file>", prompts);
}

// These texts stand before the properties on the engine's command line: with SPONSORS=Disable and
// a folder given, SPONSORS="Disable" comes first and the INSTALLDIR property last.
void SystemRunMachine::takeExtraCommandLine() { action_.extraCommandLine = ExtraCommandLine(*config_); }

std::string SystemRunMachine::text(unsigned id) { return StringResource(id, instance_).utf8(); }

bool SystemRunMachine::installInProgress() { return IsInstallInProgress(); }

int SystemRunMachine::checkReinstall(bool staticInstall, bool silent, Prompts& prompts) {
    return CheckReinstallCase(arch_, staticInstall, silent, prompts);
}

int SystemRunMachine::osIndex() { return SysInfo::getOsIndex(); }

bool SystemRunMachine::setInstallFlag() { return SetInstallFlag(); }

void SystemRunMachine::closeInstallFlag() { CloseInstallFlag(); }

// Prepares the cache folders, which also settles action_.packagePath, then extracts the package to
// that path and turns the result into an outcome. A result that none of the branches below names
// leaves the outcome at its default, which the run takes as a written package.
PackageWrite SystemRunMachine::writePackage() {
    // A folder that cannot be made shows when the package is written; a link ends the run.
    const DWORD prepared =
        CacheFolders::forCurrentUser().prepareMsiCache(arch_, packageFolders_, action_.packagePath);
    action_.logPath = config_->GetLogFilePath();
    logit("Wrapper: Extract MSI ...");
    PackageWrite written;
    // Set before the first return, so that a refused or failed write still tells the caller which
    // path it concerned.
    written.path = action_.packagePath;
    if (prepared == HeldFolders::kLinkRefused) {
        written.outcome = PackageWrite::kLinked;
        return written;
    }
    SystemFailure failure;
    const int extracted =
        ExtractInstallerResource(instance_, IDR_RUNTIME_PACKAGE, action_.packagePath, failure, &package_);
    if (extracted == kPackageWriteFailed) {
        written.outcome = PackageWrite::kFailed;
        // The system error behind the failed write becomes the run's exit code: a full disk, error
        // 112, ends the run with 112.
        written.exitCode = failure.exitCode();
        written.failure = failure.describe();
    } else if (extracted == kPackageLinkRefused) {
        written.outcome = PackageWrite::kLinked;
    } else if (extracted == 0) {
        // Zero is not success here: it means that the installer carries no package to extract.
        written.outcome = PackageWrite::kMissing;
    }
    return written;
}

// Lets go in the reverse order of writePackage, the file before the folders around it. A run that
// installs comes here twice, once after the engine has finished and again in its clean-up, so a
// second release has to be harmless.
void SystemRunMachine::releasePackage() {
    package_.release();
    packageFolders_.release();
}

// Asked right before each engine pass. The logged error is the one that kPackageChanged is tied to
// at the top, so the log and the exit code agree.
bool SystemRunMachine::packageStillInPlace() {
    if (package_.isStillAtPath()) return true;
    logit(describeSystemFailure("Installer : Wrapper.VerifyPackage " + action_.packagePath, ERROR_FILE_INVALID));
    return false;
}

// Needs the path that writePackage settled, since it passes on the package's folder. The options
// text ends with this call; the caller gets what is left in run.
void SystemRunMachine::fetchOnlineOptions(unsigned short uiLanguage, bool silent, MetricsRunValues& run) {
    std::string options;
    GetOptionsFromXmlIfOnline(options, instance_, uiLanguage, FileUtils::dirname(action_.packagePath), silent, run);
}

wizard::WizardResult SystemRunMachine::runWizard(bool launchedFromQdk) {
    WizardDialogPages pages(instance_, *config_);
    const wizard::WizardResult result = wizard::runWizard(pages, launchedFromQdk);
    // The error number travels in the result, because the thread's last error may have been
    // replaced since the page failed.
    if (result.outcome == wizard::WizardOutcome::kPageNotShown)
        QRT_LOG_ERROR("The " << result.notShownPage << " dialog could not be created: "
                             << systemErrorText(result.notShownError));
    if (result.outcome == wizard::WizardOutcome::kInstall) {
        // Set only when the user chose to install, so a cancelled wizard adds nothing to the
        // engine's properties.
        action_.properties["SKIPLICENSE"] = "1";
        action_.properties["PROG"] = "0";
        action_.properties["ENDDIALOG"] = "0";
    }
    return result;
}

void SystemRunMachine::reportCancelledFolderPage(const std::string& latestRuntimeKey,
                                                 const std::string& previousAutoUpdateVersion,
                                                 const MetricsRunValues& run) {
    NotifyCancelledFolderPage(*config_, &latestRuntimeKey, previousAutoUpdateVersion, run);
}

// The inner call is evaluated as the argument, so statusCall reads the last error straight after
// it.
StatusCall SystemRunMachine::clearPackageStatus() { return statusCall(ClearMSIStatus()); }

void SystemRunMachine::prepareCommandLine(const std::string& installDirectory) {
    // An empty folder adds no property at all, rather than an INSTALLDIR with an empty value.
    if (!installDirectory.empty()) action_.properties["INSTALLDIR"] = installDirectory;
    logit("MSI command line: " + msi::commandLine(action_));
}

// Compares the exported settings with the backup and picks one of three actions: equal leaves the
// runtime file alone, empty removes it, and anything else is written out. The order matters when
// both are empty: the first test then returns and no file is deleted.
bool SystemRunMachine::exportConfiguration() {
    logit("...Exporting config settings");
    InstallConfigData& config = *config_;
    if (config.backup().equalsOrThrow(config.exported())) {
        logit("Nothing new to export to runtime.");
        return true;
    }
    if (config.exported().isEmptyOrThrow()) {
        logit("Removing runtime config file IF EXIST.");
        config.DeleteRuntimeConfigFile();
        return true;
    }
    return config.ExportConfigSettings(config.exported(), false) == 0;
}

bool SystemRunMachine::securityLevelIsMedium() {
    // The presence test comes first, so the value is read only when the setting was given.
    return config_->HasSetting(IntKey::WebQuorSecurityLevel) && config_->GetIntSetting(IntKey::WebQuorSecurityLevel) == 2;
}

void SystemRunMachine::setSilentInstallMarker() { SetSilentInstallMarker(); }

// Tells the caller of a failure through false, whether the page could not start or a standard
// exception came up.
bool SystemRunMachine::startProgressPage() {
    try {
        progressPage_.reset(new CSetupProgressDialog(instance_));
        if (progressPage_->start()) return true;
        QRT_LOG_ERROR("The progress page could not be created, error " << GetLastError());
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
    }
    // Both ways of failing arrive here. An empty pointer turns the later hide and close calls into
    // no-ops.
    progressPage_.reset();
    return false;
}

void SystemRunMachine::hideProgressPage() {
    if (progressPage_) progressPage_->hide();
}

// Resetting an empty pointer does nothing, so closing is allowed without a page and more than once
// in a run.
void SystemRunMachine::closeProgressPage() { progressPage_.reset(); }

// Passes action_ as the earlier steps left it, so a second pass repeats the same command line.
int SystemRunMachine::executePackage() { return ExecCommand(action_); }

bool SystemRunMachine::packageAsksForReinstall() {
    std::string status;
    // A value that cannot be read counts as no request, and the comparison is exact, case
    // included.
    return GetProductValue(regnames::kInstallStatus, status) && status == "reinstall";
}

void SystemRunMachine::showErrorPage(int exitCode) {
    CSetupCompleteError page(instance_);
    page.errorCode = exitCode;
    page.doModal(GetActiveWindow());
}

// The install has succeeded by now: a failure here, even in listing the installed runtimes,
// costs the removal and never the rest of the run.
void SystemRunMachine::removeOutOfDateRuntimes() {
    try {
        // The sequence finishes before the reset, so an exception from it leaves removalResult_
        // empty and reportOutcome adds no summary.
        removalResult_.reset(new qscrub::QuorScrubPingData(qscrub::runSequence()));
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
}

void SystemRunMachine::showFinalPanes(const std::string& installDirectory, bool showVerifyPage, bool securityText,
                                      const std::string& method, bool restartRequired) {
    FinishUIInstallationWithSecurityPrompts(instance_, installDirectory, showVerifyPage, securityText, method,
                                            restartRequired);
}

void SystemRunMachine::removeStrayLaunchers() { RemoveStrayRuntimeLaunchers(); }

void SystemRunMachine::restoreRuntimeConfig() { config_->RestoreRuntimeConfig(); }

StatusCall SystemRunMachine::readPackageStatus(unsigned long& statusError, unsigned long& extendedError) {
    // The locals start with the caller's values, so these survive a read that writes nothing.
    DWORD status = statusError;
    DWORD extended = extendedError;
    const StatusCall read = statusCall(GetMSIStatus(&status, &extended));
    statusError = status;
    extendedError = extended;
    return read;
}

int SystemRunMachine::installAutoUpdate(bool oemUpdate) {
    return PrepareAndInstallAutoUpdate(instance_, oemUpdate, config_->GetBoolSetting(BoolKey::AutoUpdate));
}

// outcome keeps pointers to strings in report and in this function, so they are valid for the
// length of the NotifyInstall call and no longer.
void SystemRunMachine::reportOutcome(const RunReport& report) {
    const std::string deployStatus = GetDeployStatus("YY");
    InstallOutcome outcome;
    outcome.latestRuntimeKey = &report.latestRuntimeKey;
    outcome.exitCode = report.exitCode;
    outcome.autoUpdateResult = report.autoUpdateResult;
    outcome.previousAutoUpdateVersion = report.previousAutoUpdateVersion;
    outcome.secondKey = &report.latestRuntimeKey;
    outcome.deployStatus = &deployStatus;
    outcome.statusError = report.statusError;
    outcome.extendedError = report.extendedError;
    outcome.run = report.run;
    // Declared outside the branch, because outcome may point to it until NotifyInstall returns.
    std::string removalSummary;
    if (removalResult_) {
        removalSummary = removalResult_->createUninstallPing();
        outcome.removalSummary = &removalSummary;
    }
    NotifyInstall(*config_, outcome);
}

void SystemRunMachine::removeMetrics() { RemoveQrtMetrics(); }

// Belongs to the clean-up of a run that held the install flag. A run cancelled in the wizard skips
// it, which keeps the declined install on record.
void SystemRunMachine::removeRunMarkers() {
    RemoveSilentInstallMarker();
    SetInstallStatus(nullptr);
    SetPolicyValue(nullptr, "VisitorId");
    SetPolicyValue(nullptr, "Method");
}

void SystemRunMachine::ensureSchedulerRunEntry() { EnsureUpdateSchedulerRunEntry(); }
