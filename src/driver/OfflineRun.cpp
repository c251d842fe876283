#include "driver/OfflineRun.h"

#include <string>

#include "base/InstallResult.h"
#include "base/Logger.h"
#include "base/Tstrings.h"
#include "driver/ExitCode.h"
#include "reinstall/ReinstallCheck.h"
#include "resources/resource.h"
#include "version/ThisBuild.h"

namespace {

// Windows XP, Server 2003 and older.
const int kLastUnsupportedOsIndex = 1;

std::string formatStatusFailure(const char* what, const StatusCall& call) {
    return tstrings::format("%s  Return Code: %ld, ErrorCode: %lu", what, call.result, call.systemError);
}

}  // namespace

OfflineRun::OfflineRun(RunMachine& machine, Prompts& boxes, Prompts& quiet, int arch)
    : machine_(machine), boxes_(boxes), quiet_(quiet), arch_(arch), exitCode_(exitcode::kTerminated) {}

Prompts& OfflineRun::prompts() {
    if (settings_.silent) return quiet_;
    return boxes_;
}

int OfflineRun::run() {
    startUp();
    if (!configure() || !passGuards()) return exitCode_;
    try {
        if (extractPackage() && install()) afterInstall();
    } catch (...) {
        machine_.closeProgressPage();
        cleanUpAfterException();
        throw;
    }
    machine_.closeProgressPage();
    if (cancelled_) return exitCode_;
    cleanUp();
    return exitCode_;
}

void OfflineRun::startUp() {
    machine_.deletePatchCacheBaseImages();
    familyUpgrade_ = machine_.isFamilyUpgrade();
    machine_.clearInstallStatus();
    runValues_ = MetricsRunValues();
    if (!machine_.readLatestRuntimeKey(latestRuntimeKey_)) latestRuntimeKey_.clear();
    if (!machine_.readAutoUpdateVersion(previousAutoUpdateVersion_)) {
        previousAutoUpdateVersion_ = "XX";
        logit("No Old AU Version found\n");
    }
}

bool OfflineRun::configure() {
    logit("Wrapper Load ConfigSettings...");
    // Whether the run is silent is not known before the configuration is read: its errors
    // are shown as an interactive run shows them.
    if (!machine_.loadConfiguration(settings_, boxes_)) {
        logit("Error occurred while loading configuration settings. Exiting installer.");
        exitCode_ = exitcode::kConfigurationRefused;
        return false;
    }
    if (runTestSwitch()) return false;
    if (settings_.showsConfigError) {
        logit("TEST_CONFIG_FILE_ERRORS enabled.");
        logit("Show error " + std::to_string(settings_.configError));
        machine_.showConfigError(settings_.configError, prompts());
        exitCode_ = exitcode::kSuccess;
        return false;
    }
    machine_.takeExtraCommandLine();
    return true;
}

// Each test switch shows its page alone and ends the run with 0.
bool OfflineRun::runTestSwitch() {
    if (settings_.testPage == TestPage::kNone) return false;
    machine_.showTestPage(settings_.testPage, settings_.showVerifyPage);
    exitCode_ = exitcode::kSuccess;
    return true;
}

bool OfflineRun::passGuards() {
    if (anotherInstallRunning()) {
        prompts().tell(Prompts::Kind::kInformation, machine_.text(IDS_INSTALL_IN_PROGRESS_CAPTION),
                       machine_.text(IDS_INSTALL_IN_PROGRESS_TEXT));
        logit("Another Quor installation is in progress. You must complete that installation before you can run "
              "this installer.");
        exitCode_ = exitcode::kRefused;
        return false;
    }
    if (!checkReinstall()) return false;
    if (!ThisBuild::offersVerifyPage(arch_)) {
        logit("The installer is 64 bit, set bShowVerifyPage = FALSE");
        settings_.showVerifyPage = false;
    }
    warnOnUnsupportedWindows();
    if (!settings_.launchedFromQdk && !machine_.setInstallFlag()) {
        exitCode_ = exitcode::kRefused;
        return false;
    }
    cleanUpOwed_ = true;
    return true;
}

// A second look rules out an installer that was just ending; the development kit's installer
// runs this one while it holds the flag itself.
bool OfflineRun::anotherInstallRunning() {
    return machine_.installInProgress() && !settings_.launchedFromQdk && machine_.installInProgress();
}

bool OfflineRun::checkReinstall() {
    logit("Wrapper, check for reinstall case..");
    const int first = machine_.checkReinstall(settings_.staticInstall, settings_.silent, prompts());
    if (first == 0) {
        logit("A newer QRT  build already exists. Exit install");
        exitCode_ = exitcode::kSuccess;
        return false;
    }
    // After the same version was uninstalled, the second look finds nothing left.
    const int answer = first == kReinstallRefusalShown
                           ? first
                           : machine_.checkReinstall(settings_.staticInstall, settings_.silent, prompts());
    if (answer == kReinstallRefusalShown) {
        // The user has been told that the installed runtime stays: not a failure of the run.
        exitCode_ = exitcode::kSuccess;
        return false;
    }
    if (answer < 0) {
        exitCode_ = exitcode::kRefused;
        return false;
    }
    return true;
}

void OfflineRun::warnOnUnsupportedWindows() {
    if (machine_.osIndex() > kLastUnsupportedOsIndex) return;
    prompts().tell(Prompts::Kind::kWarning, machine_.text(IDS_WARNING_CAPTION),
                   tstrings::fillPlaceholders(machine_.text(IDS_OLD_WINDOWS_TEXT), {"8"}));
    logit("This is an unsupported operationg system.");
}

bool OfflineRun::extractPackage() {
    const PackageWrite written = machine_.writePackage();
    switch (written.outcome) {
        case PackageWrite::kFailed:
            // Nothing to go on with: the run ends with the system error, through its clean-up.
            // A silent run shows nothing, since an unattended deployment would wait for the box
            // forever.
            prompts().tell(Prompts::Kind::kPlain, "Error", written.failure);
            exitCode_ = written.exitCode;
            return false;
        case PackageWrite::kLinked:
            logit("The package cache " + written.path + " is reached through a link. Exit install");
            exitCode_ = exitcode::kPackageLinked;
            return false;
        case PackageWrite::kMissing:
            exitCode_ = exitcode::kPackageMissing;
            return false;
        case PackageWrite::kWritten:
            // Marks the end of the write and its read-back, which grow with the package.
            logit("Wrapper: Extract MSI done.");
            break;
    }
    // Once per run; whatever the network does, the install goes on.
    machine_.fetchOnlineOptions(settings_.uiLanguage, settings_.silent, runValues_);
    return true;
}

// Welcome and, on request, destination folder. False when the user cancelled: the run then ends
// at once with 0, without the clean-up, so that a declined install stays on record. False too
// when a page could not be shown: the run then ends as a failure, through its clean-up.
bool OfflineRun::runWizard() {
    const wizard::WizardResult result = machine_.runWizard(settings_.launchedFromQdk);
    switch (result.outcome) {
        case wizard::WizardOutcome::kCancelledOnWelcome:
            endCancelled("The user cancelled from Welcome dialog. Exit code: 0");
            return false;
        case wizard::WizardOutcome::kCancelledOnFolder:
            machine_.reportCancelledFolderPage(latestRuntimeKey_, previousAutoUpdateVersion_, runValues_);
            endCancelled("The user cancelled from Change Folder dialog. Exit code: 0");
            return false;
        case wizard::WizardOutcome::kPageNotShown:
            // Nobody chose to install or to cancel: the run fails, with its clean-up.
            logit("The " + result.notShownPage + " dialog could not be shown (system error " +
                  std::to_string(result.notShownError) + "). Exit code: " + std::to_string(exitcode::kPageNotShown));
            exitCode_ = exitcode::kPageNotShown;
            return false;
        case wizard::WizardOutcome::kInstall:
            break;
    }
    if (result.folderChosen) settings_.installDirectory = result.folder;
    return true;
}

void OfflineRun::endCancelled(const char* message) {
    machine_.releasePackage();
    machine_.closeInstallFlag();
    cleanUpOwed_ = false;
    cancelled_ = true;
    logit(message);
    exitCode_ = exitcode::kSuccess;
}

bool OfflineRun::install() {
    if (!settings_.silent && !runWizard()) return false;
    // A status that cannot be cleared would be mistaken for this install's own, so the install
    // does not start; the run reports the failure instead of success.
    if (!clearPackageStatus("initial ClearMSIStatus() failed.")) return false;
    machine_.prepareCommandLine(settings_.installDirectory);
    if (!exportRuntimeConfig()) return false;
    chooseSecurityText();

    logit("Wrapper: Execute MSI ...");
    statusError_ = extendedError_ = 0;
    executeWithProgressPage();
    return true;
}

bool OfflineRun::clearPackageStatus(const char* failure) {
    const StatusCall cleared = machine_.clearPackageStatus();
    if (cleared.result == 0) return true;
    logit(formatStatusFailure(failure, cleared));
    exitCode_ = static_cast<int>(cleared.result);
    return false;
}

bool OfflineRun::exportRuntimeConfig() {
    if (machine_.exportConfiguration()) return true;
    logit("Error occurred while exporting configuration settings. Exiting installer.");
    // Nothing was installed: the run ends as a configuration failure, never as a success.
    exitCode_ = exitcode::kConfigurationRefused;
    return false;
}

void OfflineRun::chooseSecurityText() {
    if (machine_.securityLevelIsMedium()) {
        logit("WEB_QUOR_SECURITY_LEVEL set to MED/2");
    } else if (familyUpgrade_) {
        logit("Upgrade install and Security level >2, show the Med->High Security text");
        securityText_ = true;
    }
}

void OfflineRun::executeWithProgressPage() {
    if (settings_.silent) {
        machine_.setSilentInstallMarker();
        executeWithReinstallRetry();
        return;
    }
    // A progress page that cannot be shown costs the user the bar, not the install.
    const bool pageShown = machine_.startProgressPage();
    executeWithReinstallRetry();
    if (pageShown) machine_.hideProgressPage();
    showFinalPages();
    // The progress page goes after the final pages.
    machine_.closeProgressPage();
}

// After a failed install the incomplete page with the engine's code; after a successful one,
// also one that needs a restart (unless the development kit started the install), the removal
// of out-of-date runtimes, then the final panes. The verification page would look at the
// runtime before the restart that puts its files in use in place: not offered then.
void OfflineRun::showFinalPages() {
    if (!installed()) {
        machine_.showErrorPage(exitCode_);
        return;
    }
    if (settings_.launchedFromQdk) return;
    machine_.removeOutOfDateRuntimes();
    const bool restartRequired = exitCode_ == exitcode::kRestartRequired;
    machine_.showFinalPanes(settings_.installDirectory, settings_.showVerifyPage && !restartRequired, securityText_,
                            runValues_.method, restartRequired);
}

// A restart-required answer is an install, for the run as for the install counters.
bool OfflineRun::installed() const { return installresult::isInstalled(exitCode_); }

// The package may ask for a second pass through "InstallStatus"; a run that skipped it would
// report an install as done that the package itself declared unfinished, silent or not.
void OfflineRun::executeWithReinstallRetry() {
    if (!verifyHeldPackage()) return;
    executePackage();
    if (!machine_.packageAsksForReinstall()) return;
    if (!clearPackageStatus("ClearMSIStatus() failed.")) return;
    statusError_ = extendedError_ = 0;
    machine_.clearInstallStatus();
    if (!verifyHeldPackage()) return;
    executePackage();
}

// The engine's end is logged: what the run does after it is the installer's own time.
void OfflineRun::executePackage() {
    exitCode_ = machine_.executePackage();
    logit("Wrapper: MSI ended with " + std::to_string(exitCode_));
}

// The engine opens the package by its path: make sure that path still names the file written
// and held, not one put in its place through a renamed folder or a link. When it does not, the
// install does not run and the run ends as a failed install, with its clean-up: the runtime
// configuration is restored and the registry markers are removed.
bool OfflineRun::verifyHeldPackage() {
    if (machine_.packageStillInPlace()) return true;
    exitCode_ = exitcode::kPackageChanged;
    return false;
}

void OfflineRun::afterInstall() {
    machine_.releasePackage();
    machine_.removeStrayLaunchers();
    if (!installed()) {
        machine_.restoreRuntimeConfig();
        recordFailedInstallStatus();
    } else {
        autoUpdateResult_ = machine_.installAutoUpdate(settings_.oemUpdate);
        logit("Auto update result: " + std::to_string(autoUpdateResult_));
    }
    reportOutcome();
    if (settings_.oemUpdate) machine_.removeMetrics();
}

void OfflineRun::recordFailedInstallStatus() {
    // Read straight into the run's values: when the package left only one of them, the one
    // read still goes to the report.
    const StatusCall read = machine_.readPackageStatus(statusError_, extendedError_);
    if (read.result != 0) logit(formatStatusFailure("GetMSIStatus() failed.", read));
    logit("Package status error: " + std::to_string(statusError_) + ", extended error: " +
          std::to_string(extendedError_));
    const StatusCall cleared = machine_.clearPackageStatus();
    if (cleared.result != 0) logit(formatStatusFailure("ClearMSIStatus() after get failed.", cleared));
}

void OfflineRun::reportOutcome() {
    RunReport report;
    report.exitCode = exitCode_;
    report.autoUpdateResult = autoUpdateResult_;
    report.previousAutoUpdateVersion = previousAutoUpdateVersion_;
    report.latestRuntimeKey = latestRuntimeKey_;
    report.statusError = statusError_;
    report.extendedError = extendedError_;
    report.run = runValues_;
    machine_.reportOutcome(report);
}

void OfflineRun::cleanUp() {
    cleanUpOwed_ = false;
    machine_.releasePackage();
    machine_.removeRunMarkers();
    machine_.closeInstallFlag();
    if (!settings_.oemUpdate) machine_.ensureSchedulerRunEntry();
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
