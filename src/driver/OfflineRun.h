#pragma once

#include <string>

#include "base/Prompts.h"
#include "driver/RunMachine.h"
#include "metrics/MetricsRunValues.h"

// One run of the offline installer, from its start-up steps to its clean-up: the choices the
// configuration makes, the guards that decide whether an install may start, the package
// written out of the resources and installed, and the registry markers removed at the end.
// The run decides; every step that touches the machine or shows a page goes through the
// machine, and every message box through the prompts of the run's kind (none in a silent run).
// Failures of the steps come back as the run's exit code; exceptions that escape reach the
// caller after the clean-up, and exitCode() is then the code the run had reached, or
// kTerminated when it had reached none.
class OfflineRun {
public:
    // `boxes` shows the messages of an interactive run; `quiet` stands for them in a silent
    // one. `arch` is the installer's own bitness.
    OfflineRun(RunMachine& machine, Prompts& boxes, Prompts& quiet, int arch);
    OfflineRun(const OfflineRun&) = delete;
    OfflineRun& operator=(const OfflineRun&) = delete;

    // Runs every step after the first log lines; returns the exit code.
    int run();
    int exitCode() const { return exitCode_; }

private:
    Prompts& prompts();
    void startUp();
    bool configure();
    bool runTestSwitch();
    bool passGuards();
    bool anotherInstallRunning();
    bool checkReinstall();
    void warnOnUnsupportedWindows();
    bool extractPackage();
    bool runWizard();
    void endCancelled(const char* message);
    bool install();
    bool exportRuntimeConfig();
    void chooseSecurityText();
    void executeWithProgressPage();
    void showFinalPages();
    bool installed() const;
    void executeWithReinstallRetry();
    void executePackage();
    bool clearPackageStatus(const char* failure);
    bool verifyHeldPackage();
    void afterInstall();
    void recordFailedInstallStatus();
    void reportOutcome();
    void cleanUp();
    void cleanUpAfterException();

    RunMachine& machine_;
    Prompts& boxes_;
    Prompts& quiet_;
    // Every choice that differs between the 32-bit and the 64-bit build is made from it.
    const int arch_;
    int exitCode_;
    RunSettings settings_;
    bool familyUpgrade_ = false;
    bool securityText_ = false;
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
    // The user cancelled the wizard: the run ends at once with 0, leaving what the cancel wrote.
    bool cancelled_ = false;
    // Set once the run holds the install flag: from then on the clean-up is owed, also when
    // an exception ends the run.
    bool cleanUpOwed_ = false;
};
