/*
 * Checks the order of steps and the exit code of OfflineRun without touching a real system. A
 * Script says what the fake machine answers, and the machine and both prompts write into one
 * Journal as the run goes along. The rows of one table pair a change to the Script with the exit
 * code and the whole journal it must lead to; the first test plays them, and two more reuse them
 * to check the coverage of exit codes and the silence of silent runs. The tests after those look
 * at single steps and at runs that an exception ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "driver/ExitCode.h"
#include "driver/OfflineRun.h"
#include "reinstall/ReinstallCheck.h"

namespace {

using ::testing::ElementsAreArray;

// One journal for the machine's steps and the prompts, so that a test sees their order.
using Journal = std::vector<std::string>;

// Stands in for both kinds of prompt. The name becomes the prefix of the entry, so a journal shows
// which of the two the run chose: the caption "Error" is written as "box: Error" or "silent:
// Error".
class JournalPrompts : public Prompts {
public:
    JournalPrompts(Journal& journal, const char* name, bool answered)
        : journal_(journal), name_(name), answered_(answered) {}
    // Only the caption is recorded. The kind and the message text are dropped, so rewording a
    // message does not disturb the expected steps.
    bool tell(Kind, const std::string& caption, const std::string&) override {
        journal_.push_back(std::string(name_) + ": " + caption);
        return answered_;
    }

private:
    Journal& journal_;
    const char* name_;
    bool answered_;
};

// What the fake machine answers; each step is written to the journal, and a step named in
// `throwIn` throws instead of answering.
struct Script {
    // Left as they are, the defaults describe an install that succeeds, so a row has to change
    // just the answer it is about.
    bool configurationLoads = true;
    RunSettings settings;
    // A run that hears true asks a second time before it gives up. {true} therefore means another
    // install that keeps running, and {true, false} one that was just ending.
    std::deque<bool> installInProgress{false};
    // The run checks twice before it takes the install flag, and 1 lets it go on. {0} ends it at
    // the first check with success; {1, -1} passes the first and is refused at the second.
    std::deque<int> reinstall{1, 1};
    // 10 passes without a word, while 1 brings up the warning about an unsupported Windows and the
    // install still goes on.
    int osIndex = 10;
    bool flagMade = true;
    // A default PackageWrite counts as a package that was written; packageOutcome makes the other
    // kinds.
    PackageWrite package;
    // The default result lets the install proceed, as the interactive rows that leave it alone
    // show.
    wizard::WizardResult wizard;
    // Anything but 0 stops the run before the install and becomes its exit code, as 5 does in the
    // table.
    std::deque<long> clearStatus{0};
    bool exportSucceeds = true;
    bool securityMedium = false;
    bool progressPageStarts = true;
    std::deque<bool> packageInPlace{true};
    // One answer for each engine pass: {1603, 0} fails the first and lets the second succeed.
    std::deque<int> engine{0};
    bool asksForReinstall = false;
    unsigned long statusError = 0;
    int autoUpdate = 0;
    // Compared with the beginning of a step's name, so the arguments that follow the name need not
    // be spelled out. Empty means that no step throws.
    std::string throwIn;
};

// Takes the next scripted answer. From {1603, 0} the calls yield 1603, 0, 0 and so on. The queue
// must hold at least one entry, since front() on an empty deque is undefined; that is why the
// Script's queues all start with one.
template <typename T>
T next(std::deque<T>& answers) {
    // The last answer repeats.
    const T answer = answers.front();
    // The answer was copied before this line, because removing the front entry destroys the
    // element it came from.
    if (answers.size() > 1) answers.pop_front();
    return answer;
}

// Answers from the Script and records each step under its name, followed by those arguments that
// the tests compare. The step is recorded before the answer is worked out, so a step that throws
// still shows in the journal and uses up no answer.
class FakeMachine : public RunMachine {
public:
    FakeMachine(Script& script, Journal& journal) : s(script), journal(journal) {}

    void deletePatchCacheBaseImages() override { step("deletePatchCacheBaseImages"); }
    // The comma operator runs step first and then yields the value on its right; the other
    // one-line answers here work the same way.
    bool isFamilyUpgrade() override { return step("isFamilyUpgrade"), false; }
    void clearInstallStatus() override { step("clearInstallStatus"); }
    // This fixed key has to come back as "key=1.8.0_45" in the reportOutcome entry, which shows
    // that the run carries it from the start to the report.
    bool readLatestRuntimeKey(std::string& key) override { return step("readLatestRuntimeKey"), key = "1.8.0_45", true; }
    bool readAutoUpdateVersion(std::string&) override { return step("readAutoUpdateVersion"), false; }

    // The error goes through the prompts that the run handed in, so the prefix in the journal
    // shows which kind the run uses at this early point. On refusal settings stays untouched, as
    // in the real machine.
    bool loadConfiguration(RunSettings& settings, Prompts& prompts) override {
        step("loadConfiguration");
        if (!s.configurationLoads) {
            prompts.tell(Prompts::Kind::kError, "configuration error", "");
            return false;
        }
        settings = s.settings;
        return true;
    }
    // The page is written as the number of its enumerator, so kWelcome appears as "showTestPage
    // 3". Reordering TestPage changes the expected entry.
    void showTestPage(TestPage page, bool) override { step("showTestPage " + std::to_string(static_cast<int>(page))); }
    void showConfigError(int code, Prompts& prompts) override {
        step("showConfigError " + std::to_string(code));
        prompts.tell(Prompts::Kind::kError, "configuration error " + std::to_string(code), "");
    }
    void takeExtraCommandLine() override { step("takeExtraCommandLine"); }
    // Not recorded as a step. The id shows up when the run uses the text as a caption, for example
    // "box: text 116" for another running install.
    std::string text(unsigned id) override { return "text " + std::to_string(id); }

    bool installInProgress() override { return step("installInProgress"), next(s.installInProgress); }
    int checkReinstall(bool staticInstall, bool silent, Prompts& prompts) override {
        // The flags are written as 0 or 1, which gives entries such as "checkReinstall static=0
        // silent=1".
        step("checkReinstall static=" + std::to_string(staticInstall) + " silent=" + std::to_string(silent));
        const int answer = next(s.reinstall);
        // This answer means that the user has already been told, so the fake has to do the telling
        // itself; the row then expects "box: static stays" right after the check.
        if (answer == kReinstallRefusalShown) prompts.tell(Prompts::Kind::kInformation, "static stays", "");
        return answer;
    }
    // Leaves no trace in the journal, and neither does securityLevelIsMedium. Their effect shows
    // in what the run does next, and throwIn cannot reach them.
    int osIndex() override { return s.osIndex; }
    bool setInstallFlag() override { return step("setInstallFlag"), s.flagMade; }
    void closeInstallFlag() override { step("closeInstallFlag"); }

    PackageWrite writePackage() override { return step("writePackage"), s.package; }
    void releasePackage() override { step("releasePackage"); }
    bool packageStillInPlace() override { return step("packageStillInPlace"), next(s.packageInPlace); }
    void fetchOnlineOptions(unsigned short, bool, MetricsRunValues& run) override {
        step("fetchOnlineOptions");
        // This word has to travel on: the rows expect "online" at the end of both the
        // showFinalPanes and the reportOutcome entries.
        run.method = "online";
    }

    wizard::WizardResult runWizard(bool) override { return step("runWizard"), s.wizard; }
    void reportCancelledFolderPage(const std::string&, const std::string&, const MetricsRunValues&) override {
        step("reportCancelledFolderPage");
    }

    // The scripted number is the call's result, and the last error beside it is fixed at 0.
    StatusCall clearPackageStatus() override { return step("clearPackageStatus"), StatusCall{next(s.clearStatus), 0}; }
    // With no folder chosen the entry ends in a space, "prepareCommandLine ", and the expected
    // steps have to contain that space too.
    void prepareCommandLine(const std::string& folder) override { step("prepareCommandLine " + folder); }
    bool exportConfiguration() override { return step("exportConfiguration"), s.exportSucceeds; }
    bool securityLevelIsMedium() override { return s.securityMedium; }
    void setSilentInstallMarker() override { step("setSilentInstallMarker"); }
    bool startProgressPage() override { return step("startProgressPage"), s.progressPageStarts; }
    void hideProgressPage() override { step("hideProgressPage"); }
    void closeProgressPage() override { step("closeProgressPage"); }
    int executePackage() override { return step("executePackage"), next(s.engine); }
    // Says yes at most once: the flag is cleared with the first answer, so a run that asked again
    // after its second pass would not be sent into a third.
    bool packageAsksForReinstall() override {
        step("packageAsksForReinstall");
        const bool asks = s.asksForReinstall;
        s.asksForReinstall = false;
        return asks;
    }

    void showErrorPage(int code) override { step("showErrorPage " + std::to_string(code)); }
    void removeOutOfDateRuntimes() override { step("removeOutOfDateRuntimes"); }
    void showFinalPanes(const std::string& folder, bool verify, bool security, const std::string& method,
                        bool restartRequired) override {
        // The folder stands between two spaces, so an empty one leaves both: "showFinalPanes
        // verify=1 security=0 online".
        step("showFinalPanes " + folder + " verify=" + std::to_string(verify) + " security=" + std::to_string(security) +
             " " + method + (restartRequired ? " restart" : ""));
    }

    void removeStrayLaunchers() override { step("removeStrayLaunchers"); }
    void restoreRuntimeConfig() override { step("restoreRuntimeConfig"); }
    // Hands back the scripted status and leaves the extended error as the caller set it.
    StatusCall readPackageStatus(unsigned long& statusError, unsigned long&) override {
        step("readPackageStatus");
        statusError = s.statusError;
        return StatusCall{};
    }
    int installAutoUpdate(bool) override { return step("installAutoUpdate"), s.autoUpdate; }
    // Flattens the report into one entry, so that the rows check its values together with its
    // place in the order. An engine failure of 1603 gives "exit=1603 au=-99 status=1603
    // key=1.8.0_45 online", where -99 stands in the rows whose run never reached
    // installAutoUpdate.
    void reportOutcome(const RunReport& report) override {
        step("reportOutcome exit=" + std::to_string(report.exitCode) + " au=" + std::to_string(report.autoUpdateResult) +
             " status=" + std::to_string(report.statusError) + " key=" + report.latestRuntimeKey + " " + report.run.method);
    }
    void removeMetrics() override { step("removeMetrics"); }

    void removeRunMarkers() override { step("removeRunMarkers"); }
    void ensureSchedulerRunEntry() override { step("ensureSchedulerRunEntry"); }

private:
    void step(const std::string& name) {
        journal.push_back(name);
        // rfind with position 0 can match only at the start, which makes it a prefix test:
        // "checkReinstall" also hits "checkReinstall static=0 silent=1". An empty throwIn has to
        // be ruled out first, since an empty text is a prefix of any name.
        if (!s.throwIn.empty() && name.rfind(s.throwIn, 0) == 0) throw std::runtime_error("failed in " + name);
    }

    // A reference, so the answers taken are gone from the caller's Script as well. One Script
    // serves one run.
    Script& s;
    Journal& journal;
};

// The steps every run starts with.
const Journal kStartUp = {"deletePatchCacheBaseImages", "isFamilyUpgrade",       "clearInstallStatus",
                          "readLatestRuntimeKey",       "readAutoUpdateVersion", "loadConfiguration"};

// Works on a copy of kStartUp, which stays as it is for the next row.
Journal startUpThen(const Journal& rest) {
    Journal steps = kStartUp;
    steps.insert(steps.end(), rest.begin(), rest.end());
    return steps;
}

// The guards of a run that may install, up to the held install flag.
Journal guardsThen(bool silent, const Journal& rest) {
    const std::string reinstall = std::string("checkReinstall static=0 silent=") + (silent ? "1" : "0");
    // installInProgress stands here once because the default answer is false. A row that answers
    // true needs it twice and so spells out its guards itself. The reinstall check appears twice,
    // the second time just before the flag is taken.
    Journal steps = startUpThen({"takeExtraCommandLine", "installInProgress", reinstall, reinstall, "setInstallFlag"});
    steps.insert(steps.end(), rest.begin(), rest.end());
    return steps;
}

// What a run owes once it holds the install flag: the flag is closed after the package is released
// and the markers are removed. The two rows where the user cancels expect less, just
// releasePackage and closeInstallFlag.
const Journal kCleanUp = {"releasePackage", "removeRunMarkers", "closeInstallFlag", "ensureSchedulerRunEntry"};

// Joins two stretches of steps. Because the result can be the argument of another call, a nested
// expression reads from left to right in the order of the run.
Journal then(Journal steps, const Journal& rest) {
    steps.insert(steps.end(), rest.begin(), rest.end());
    return steps;
}

// One way for a run to end. name describes the case and is shown when a check fails, and steps is
// the complete journal, from the first start-up step to the last.
struct Row {
    const char* name;
    bool silent;
    // Changes a fresh Script that already has the silent setting, so an entry names no more than
    // what differs from a plain successful install.
    std::function<void(Script&)> arrange;
    int exitCode;
    Journal steps;
};

struct RunResult {
    int exitCode;
    Journal journal;
};

// Plays one complete run. The Script comes by value, so the answers used up here do not affect the
// caller's copy. An exception from the run would pass through and take the journal with it, which
// is why the exception tests build their own machine.
RunResult runWith(Script script, int arch = 32) {
    Journal journal;
    FakeMachine machine(script, journal);
    // Both prompts share the machine's journal, so their entries fall between the steps at the
    // point where the run spoke. They differ in name and in the answer they give back.
    JournalPrompts boxes(journal, "box", true);
    JournalPrompts quiet(journal, "silent", false);
    OfflineRun run(machine, boxes, quiet, arch);
    const int code = run.run();
    return {code, journal};
}

PackageWrite packageOutcome(PackageWrite::Outcome outcome) {
    PackageWrite write;
    write.outcome = outcome;
    write.path = "C:\\cache\\qrt.msi";
    // Only a failed write has an error of its own. The table expects its 112 as the exit code of
    // the run, whereas the missing and the linked package end with fixed codes.
    if (outcome == PackageWrite::kFailed) {
        write.exitCode = 112;
        write.failure = "disk full";
    }
    return write;
}

// From the written package to the removal of stray launchers, with no wizard and no progress page.
// The marker for a silent install is set just before the package is checked and executed. What
// follows depends on the engine's code, so the rows add it.
const Journal kSilentInstall = {"writePackage",         "fetchOnlineOptions",     "clearPackageStatus",
                                "prepareCommandLine ",  "exportConfiguration",    "setSilentInstallMarker",
                                "packageStillInPlace",  "executePackage",         "packageAsksForReinstall",
                                "releasePackage",       "removeStrayLaunchers"};

// Stops at hideProgressPage, because the paths part there: a success goes on to the removal and
// the final panes, a failure to the error page. The package is released after those pages, where a
// silent run does it straight after the engine.
const Journal kInteractiveInstall = {"writePackage",        "fetchOnlineOptions",      "runWizard",
                                     "clearPackageStatus",  "prepareCommandLine ",     "exportConfiguration",
                                     "startProgressPage",   "packageStillInPlace",     "executePackage",
                                     "packageAsksForReinstall", "hideProgressPage"};

// The expected behaviour of the run, one row for each case. The rows after the engine differ by
// its code: 0 and 3010 count as installed and lead to installAutoUpdate, while 1603, 1618 and 1619
// restore the configuration, read and clear the package status and report -99 for the auto-update.
// The steps are compared in full, so a new step in OfflineRun has to be added to each row that
// passes it, best through the shared pieces above.
const std::vector<Row>& rows() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid and the tests share one table.
    static const std::vector<Row> table = {
        {"the configuration is refused: its own error is shown, nothing else runs", false,
         [](Script& s) { s.configurationLoads = false; }, exitcode::kConfigurationRefused,
         startUpThen({"box: configuration error"})},
        {"a test switch shows its page alone", false, [](Script& s) { s.settings.testPage = TestPage::kWelcome; },
         exitcode::kSuccess, startUpThen({"showTestPage 3"})},
        {"a test configuration error is shown in a box", false,
         [](Script& s) { s.settings.showsConfigError = true, s.settings.configError = 7; }, exitcode::kSuccess,
         startUpThen({"showConfigError 7", "box: configuration error 7"})},
        {"a silent test configuration error shows no box", true,
         [](Script& s) { s.settings.showsConfigError = true, s.settings.configError = 7; }, exitcode::kSuccess,
         startUpThen({"showConfigError 7", "silent: configuration error 7"})},
        {"another install is running", false, [](Script& s) { s.installInProgress = {true}; }, exitcode::kRefused,
         startUpThen({"takeExtraCommandLine", "installInProgress", "installInProgress", "box: text 116"})},
        {"another install is running, silent", true, [](Script& s) { s.installInProgress = {true}; },
         exitcode::kRefused,
         startUpThen({"takeExtraCommandLine", "installInProgress", "installInProgress", "silent: text 116"})},
        {"an install that was just ending is not another install", true,
         [](Script& s) { s.installInProgress = {true, false}; }, exitcode::kSuccess,
         then(startUpThen({"takeExtraCommandLine", "installInProgress", "installInProgress",
                           "checkReinstall static=0 silent=1", "checkReinstall static=0 silent=1", "setInstallFlag"}),
              then(kSilentInstall, then({"installAutoUpdate", "reportOutcome exit=0 au=0 status=0 key=1.8.0_45 online",
                                         "closeProgressPage"},
                                        kCleanUp)))},
        {"this build or a newer one is installed", true, [](Script& s) { s.reinstall = {0}; }, exitcode::kSuccess,
         startUpThen({"takeExtraCommandLine", "installInProgress", "checkReinstall static=0 silent=1"})},
        {"the user is told that the installed static runtime stays", false,
         [](Script& s) { s.reinstall = {kReinstallRefusalShown}; }, exitcode::kSuccess,
         startUpThen({"takeExtraCommandLine", "installInProgress", "checkReinstall static=0 silent=0",
                      "box: static stays"})},
        {"a static install may not be replaced", true, [](Script& s) { s.reinstall = {1, -1}; }, exitcode::kRefused,
         startUpThen({"takeExtraCommandLine", "installInProgress", "checkReinstall static=0 silent=1",
                      "checkReinstall static=0 silent=1"})},
        {"the install flag cannot be made", true, [](Script& s) { s.flagMade = false; }, exitcode::kRefused,
         guardsThen(true, {})},
        {"the installer has no package", true,
         [](Script& s) { s.package = packageOutcome(PackageWrite::kMissing); }, exitcode::kPackageMissing,
         guardsThen(true, then({"writePackage", "closeProgressPage"}, kCleanUp))},
        {"the package cache is reached through a link", true,
         [](Script& s) { s.package = packageOutcome(PackageWrite::kLinked); }, exitcode::kPackageLinked,
         guardsThen(true, then({"writePackage", "closeProgressPage"}, kCleanUp))},
        {"the package write fails: the system error, a box, the clean-up", false,
         [](Script& s) { s.package = packageOutcome(PackageWrite::kFailed); }, 112,
         guardsThen(false, then({"writePackage", "box: Error", "closeProgressPage"}, kCleanUp))},
        {"the package write fails silently: no box", true,
         [](Script& s) { s.package = packageOutcome(PackageWrite::kFailed); }, 112,
         guardsThen(true, then({"writePackage", "silent: Error", "closeProgressPage"}, kCleanUp))},
        {"a silent install", true, [](Script&) {}, exitcode::kSuccess,
         guardsThen(true, then(kSilentInstall,
                               then({"installAutoUpdate", "reportOutcome exit=0 au=0 status=0 key=1.8.0_45 online",
                                     "closeProgressPage"},
                                    kCleanUp)))},
        {"an interactive install: progress page, removal, final panes", false, [](Script&) {}, exitcode::kSuccess,
         guardsThen(false, then(kInteractiveInstall,
                                then({"removeOutOfDateRuntimes", "showFinalPanes  verify=1 security=0 online",
                                      "closeProgressPage", "releasePackage", "removeStrayLaunchers",
                                      "installAutoUpdate", "reportOutcome exit=0 au=0 status=0 key=1.8.0_45 online",
                                      "closeProgressPage"},
                                     kCleanUp)))},
        {"a failed interactive install: the error page, the configuration restored, the status reported", false,
         [](Script& s) { s.engine = {1603}, s.statusError = 1603; }, exitcode::kEngineFailed,
         guardsThen(false, then(kInteractiveInstall,
                                then({"showErrorPage 1603", "closeProgressPage", "releasePackage",
                                      "removeStrayLaunchers", "restoreRuntimeConfig", "readPackageStatus",
                                      "clearPackageStatus",
                                      "reportOutcome exit=1603 au=-99 status=1603 key=1.8.0_45 online",
                                      "closeProgressPage"},
                                     kCleanUp)))},
        {"the user cancels on the welcome page: no clean-up, the declined install stays on record", false,
         [](Script& s) { s.wizard.outcome = wizard::WizardOutcome::kCancelledOnWelcome; }, exitcode::kSuccess,
         guardsThen(false, {"writePackage", "fetchOnlineOptions", "runWizard", "releasePackage", "closeInstallFlag",
                            "closeProgressPage"})},
        {"the user cancels on the folder page: its report is sent", false,
         [](Script& s) { s.wizard.outcome = wizard::WizardOutcome::kCancelledOnFolder; }, exitcode::kSuccess,
         guardsThen(false, {"writePackage", "fetchOnlineOptions", "runWizard", "reportCancelledFolderPage",
                            "releasePackage", "closeInstallFlag", "closeProgressPage"})},
        // A page that could not be created is nobody's choice: no install, a failure's end.
        {"the welcome or folder page cannot be shown: no install, a failure, the clean-up", false,
         [](Script& s) { s.wizard.outcome = wizard::WizardOutcome::kPageNotShown; }, exitcode::kPageNotShown,
         guardsThen(false, then({"writePackage", "fetchOnlineOptions", "runWizard", "closeProgressPage"}, kCleanUp))},
        {"the engine's status cannot be cleared: no install, its code", true, [](Script& s) { s.clearStatus = {5}; },
         5, guardsThen(true, then({"writePackage", "fetchOnlineOptions", "clearPackageStatus", "closeProgressPage"},
                                  kCleanUp))},
        {"the configuration cannot be exported: no install", true, [](Script& s) { s.exportSucceeds = false; },
         exitcode::kConfigurationRefused,
         guardsThen(true, then({"writePackage", "fetchOnlineOptions", "clearPackageStatus", "prepareCommandLine ",
                                "exportConfiguration", "closeProgressPage"},
                               kCleanUp))},
        {"the package changed before the install: not installed, a failed install's end", true,
         [](Script& s) { s.packageInPlace = {false}; }, exitcode::kPackageChanged,
         guardsThen(true, then({"writePackage", "fetchOnlineOptions", "clearPackageStatus", "prepareCommandLine ",
                                "exportConfiguration", "setSilentInstallMarker", "packageStillInPlace",
                                "releasePackage", "removeStrayLaunchers", "restoreRuntimeConfig",
                                "readPackageStatus", "clearPackageStatus",
                                "reportOutcome exit=1006 au=-99 status=0 key=1.8.0_45 online", "closeProgressPage"},
                               kCleanUp))},
        {"the package asks for a second pass: the second install's code", true,
         [](Script& s) { s.asksForReinstall = true, s.engine = {1603, 0}; }, exitcode::kSuccess,
         guardsThen(true, then({"writePackage", "fetchOnlineOptions", "clearPackageStatus", "prepareCommandLine ",
                                "exportConfiguration", "setSilentInstallMarker", "packageStillInPlace",
                                "executePackage", "packageAsksForReinstall", "clearPackageStatus",
                                "clearInstallStatus", "packageStillInPlace", "executePackage", "releasePackage",
                                "removeStrayLaunchers", "installAutoUpdate",
                                "reportOutcome exit=0 au=0 status=0 key=1.8.0_45 online", "closeProgressPage"},
                               kCleanUp))},
        {"another install holds the engine", true, [](Script& s) { s.engine = {exitcode::kEngineBusy}; },
         exitcode::kEngineBusy,
         guardsThen(true, then(kSilentInstall, then({"restoreRuntimeConfig", "readPackageStatus", "clearPackageStatus",
                                                     "reportOutcome exit=1618 au=-99 status=0 key=1.8.0_45 online",
                                                     "closeProgressPage"},
                                                    kCleanUp)))},
        {"the engine cannot open the package: its code is passed on", true, [](Script& s) { s.engine = {1619}; },
         1619,
         guardsThen(true, then(kSilentInstall, then({"restoreRuntimeConfig", "readPackageStatus", "clearPackageStatus",
                                                     "reportOutcome exit=1619 au=-99 status=0 key=1.8.0_45 online",
                                                     "closeProgressPage"},
                                                    kCleanUp)))},
        // Installed, with files in use until Windows restarts: the configuration stays and the
        // auto-update component follows, as after any install.
        {"the engine asks for a restart", true, [](Script& s) { s.engine = {exitcode::kRestartRequired}; },
         exitcode::kRestartRequired,
         guardsThen(true, then(kSilentInstall, then({"installAutoUpdate",
                                                     "reportOutcome exit=3010 au=0 status=0 key=1.8.0_45 online",
                                                     "closeProgressPage"},
                                                    kCleanUp)))},
        // The verification page waits for the restart that puts the files in place.
        {"the engine asks for a restart, interactive: the complete page says so, without verification", false,
         [](Script& s) { s.engine = {exitcode::kRestartRequired}; }, exitcode::kRestartRequired,
         guardsThen(false, then(kInteractiveInstall,
                                then({"removeOutOfDateRuntimes", "showFinalPanes  verify=0 security=0 online restart",
                                      "closeProgressPage", "releasePackage", "removeStrayLaunchers",
                                      "installAutoUpdate", "reportOutcome exit=3010 au=0 status=0 key=1.8.0_45 online",
                                      "closeProgressPage"},
                                     kCleanUp)))},
        {"an unsupported Windows is warned about, and the install goes on", false,
         [](Script& s) { s.osIndex = 1; }, exitcode::kSuccess,
         then(startUpThen({"takeExtraCommandLine", "installInProgress", "checkReinstall static=0 silent=0",
                           "checkReinstall static=0 silent=0", "box: text 115", "setInstallFlag"}),
              then(kInteractiveInstall,
                   then({"removeOutOfDateRuntimes", "showFinalPanes  verify=1 security=0 online", "closeProgressPage",
                         "releasePackage", "removeStrayLaunchers", "installAutoUpdate",
                         "reportOutcome exit=0 au=0 status=0 key=1.8.0_45 online", "closeProgressPage"},
                        kCleanUp)))},
    };
    return table;
}

// Runs each row and compares the code and the journal. The second check goes on when the first
// fails, and the trace names the row in either message.
TEST(OfflineRun, EveryExitPathEndsWithItsCodeAfterItsSteps) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        Script script;
        // Set before arrange runs, so a row's own change has the last word.
        script.settings.silent = row.silent;
        row.arrange(script);
        const RunResult result = runWith(script);
        EXPECT_EQ(result.exitCode, row.exitCode);
        // Needs the same entries in the same order and number: a step that is missing, repeated or
        // new fails the row.
        EXPECT_THAT(result.journal, ElementsAreArray(row.steps));
    }
}

// Every code of the exit-code table is the end of at least one row above, so that a new way
// for a run to end comes with its row.
TEST(OfflineRun, TheTableCoversEveryListedExitCode) {
    std::vector<int> reached;
    for (const Row& row : rows()) reached.push_back(row.exitCode);
    // No row of the table ends with this code, since it takes an exception to get there.
    reached.push_back(exitcode::kTerminated);  // the exception rows below
    size_t count = 0;
    const exitcode::ExitCodeRow* table = exitcode::exitCodeTable(count);
    for (size_t i = 0; i < count; ++i) {
        const exitcode::ExitCodeRow& entry = table[i];
        bool covered = false;
        // An entry of kind kCode needs exactly its own number among the codes reached. An entry of
        // another kind stands for a class of codes, and one reached code that isInClass accepts is
        // enough.
        for (int code : reached)
            covered = covered || (entry.kind == exitcode::ExitKind::kCode ? code == entry.code
                                                                           : exitcode::isInClass(entry.kind, code));
        EXPECT_TRUE(covered) << entry.condition;
    }
}

// Looks at the expected steps and starts no run. It holds for real runs because the first test
// ties those steps to what the run does, and it catches a silent row written with a box in it.
TEST(OfflineRun, SilentRunsShowNoBox) {
    for (const Row& row : rows()) {
        if (!row.silent) continue;
        SCOPED_TRACE(row.name);
        // rfind gives 0 only if the entry begins with "box:", so a caption that merely contains
        // the word does no harm.
        for (const std::string& entry : row.steps) EXPECT_NE(entry.rfind("box:", 0), 0u) << entry;
    }
}

// The same untouched Script gives verify=1 in the 32-bit row for an interactive install, so the
// difference comes from the 64 alone. Only this one entry is looked for; the order of steps is
// left to the table.
TEST(OfflineRun, TheSixtyFourBitInstallerOffersNoVerifyPage) {
    const RunResult result = runWith(Script(), 64);
    EXPECT_THAT(result.journal, ::testing::Contains("showFinalPanes  verify=0 security=0 online"));
}

TEST(OfflineRun, TheChosenFolderGoesToTheEngineAndTheFinalPanes) {
    Script script;
    // The rows never set a folder, so this is the place where a chosen one is followed. The same
    // text must reach both the engine's command line and the final panes.
    script.wizard.folderChosen = true;
    script.wizard.folder = "D:\\Quor";
    const RunResult result = runWith(script);
    EXPECT_THAT(result.journal, ::testing::Contains("prepareCommandLine D:\\Quor"));
    EXPECT_THAT(result.journal, ::testing::Contains("showFinalPanes D:\\Quor verify=1 security=0 online"));
}

// An exception ends the run: it reaches the caller after the clean-up the held flag owes, and
// the run's code is the internal fault's unless the run had reached one of its own.
TEST(OfflineRun, AnExceptionEndsTheRunThroughItsCleanUp) {
    // cleanedUp depends on whether the install flag was held when the step threw. checkReinstall
    // comes before setInstallFlag, so nothing is owed; writePackage comes after it, so the
    // clean-up must follow. reportOutcome throws when the install has already succeeded, and its
    // row keeps kSuccess.
    struct Case {
        const char* throwIn;
        int exitCode;
        bool cleanedUp;
    };
    const Case cases[] = {
        {"loadConfiguration", exitcode::kTerminated, false},
        {"checkReinstall", exitcode::kTerminated, false},
        {"writePackage", exitcode::kTerminated, true},
        {"executePackage", exitcode::kTerminated, true},
        {"reportOutcome", exitcode::kSuccess, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.throwIn);
        Script script;
        script.settings.silent = true;
        script.throwIn = c.throwIn;
        // Built by hand instead of through runWith, because the journal and the run are still
        // needed after the exception.
        Journal journal;
        FakeMachine machine(script, journal);
        JournalPrompts boxes(journal, "box", true);
        JournalPrompts quiet(journal, "silent", false);
        OfflineRun run(machine, boxes, quiet, 32);
        EXPECT_THROW(run.run(), std::runtime_error);
        // Asked after the throw, the way RunOfflineInstaller gets its exit code once it has caught
        // the exception.
        EXPECT_EQ(run.exitCode(), c.exitCode);
        // Both entries are needed for a full clean-up: a cancelled run closes the flag too, but
        // leaves the markers.
        const bool cleanedUp =
            std::find(journal.begin(), journal.end(), "removeRunMarkers") != journal.end() &&
            std::find(journal.begin(), journal.end(), "closeInstallFlag") != journal.end();
        EXPECT_EQ(cleanedUp, c.cleanedUp);
    }
}

// A clean-up that fails itself is logged; the exception that ended the run is the one the
// caller sees.
TEST(OfflineRun, AFailingCleanUpAfterAnExceptionKeepsTheFirstException) {
    Script script;
    script.settings.silent = true;
    script.throwIn = "executePackage";
    Journal journal;
    // Behaves like the fake machine up to the clean-up, where removing the markers throws a second
    // time. The inherited constructor takes the same script and journal.
    struct FailingCleanUp : FakeMachine {
        using FakeMachine::FakeMachine;
        void removeRunMarkers() override { throw std::logic_error("clean-up failed"); }
    } machine(script, journal);
    JournalPrompts boxes(journal, "box", true);
    JournalPrompts quiet(journal, "silent", false);
    OfflineRun run(machine, boxes, quiet, 32);
    // The two exceptions have unrelated types, so the type tells them apart: runtime_error comes
    // from executePackage, and the logic_error of the clean-up would fail this check.
    EXPECT_THROW(run.run(), std::runtime_error);
}

}  // namespace
