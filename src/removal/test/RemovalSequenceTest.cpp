/*
 * Runs the removal sequence against a scripted user and a fake machine, and compares the pages
 * shown, the uninstalls made and the lines recorded. The fakes append to plain lists of text, so
 * one comparison covers content, order and repeats. A case sets the answers and the machine's
 * state first, runs the sequence once and then reads the lists. Failures come from a counter that
 * the machine and the dialogs can share, which throws at one chosen call. Some tests also feed the
 * report's own record, to check the summary text that results from the same calls.
 */
#include "removal/RemovalSequence.h"

#include "removal/PingDataRecord.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using qscrub::RemovalDialogs;
using qscrub::RemovalList;

const int kClosed = RemovalDialogs::kClosed;
const int kNext = RemovalDialogs::kNext;
const int kBack = RemovalDialogs::kBack;
const int kLink = RemovalDialogs::kLink;

// Gives "1.6.0_45:32" for the 32-bit 1.6.0_45. The architecture is part of it because a version
// can be installed in both; the same text is the key into FakeMachine's exit codes.
std::string name(const RuntimeEntry& entry) { return entry.versionText() + ":" + std::to_string(entry.arch); }

// Makes one call fail: the `failOn`th call (from 1) of the function named `failAt`.
struct Trap {
    // Tests fill this struct by position, so the order of the fields matters.
    std::string failAt;
    int failOn = 1;
    std::map<std::string, int> calls;

    void hit(const std::string& function) {
        // The count goes up before the name is compared, so calls to every function are counted,
        // the failing one included. Only the exact call throws: with failOn 1, the second call of
        // the same function succeeds.
        if (++calls[function] == failOn && function == failAt) throw std::runtime_error(function + " failed");
    }
};

// The user, answering each page from a script: the prompt's and the list's answers in turn,
// the boxes as the user leaves the list each time ("" leaves them as they came), and the
// finished progress page's answer. Every page shown is written into `pages`.
class ScriptedDialogs : public RemovalDialogs {
public:
    std::deque<int> promptAnswers;
    std::deque<int> listAnswers;
    std::deque<std::string> listEdits;
    // The link leads to the summary, so a test that sets nothing here sees all the pages.
    int finishAnswer = kLink;
    std::vector<std::string> pages;
    // Not owned, and null when no call is to fail.
    Trap* trap = nullptr;

    int showPrompt() override {
        // Each method asks the trap before it logs its page, so a page that failed to show is
        // missing from `pages`.
        hit("showPrompt");
        pages.push_back("prompt");
        return next(promptAnswers);
    }
    int showVersions(RemovalList& items) override {
        hit("showVersions");
        // The ticks are logged as they arrive, before the edit, which shows what the sequence
        // offered: "01" means only the second box was ticked.
        std::string offered;
        for (const auto& item : items) offered += item.checked ? '1' : '0';
        pages.push_back("versions " + offered);
        // No edit left is treated like "", so a test that does not care about the boxes need not
        // list any.
        const std::string edit = listEdits.empty() ? "" : listEdits.front();
        if (!listEdits.empty()) listEdits.pop_front();
        // Bounded by both lengths: an edit shorter than the list leaves the other boxes alone and
        // a longer one is cut off. The edit is made whatever the answer is, so with Back the
        // caller receives changed items that it has to discard itself.
        for (size_t i = 0; i < edit.size() && i < items.size(); ++i) items[i].checked = edit[i] == '1';
        return next(listAnswers);
    }
    void openProgress() override {
        hit("openProgress");
        pages.push_back("progress");
    }
    void setProgressStatus(const std::string& text, int number, int total) override {
        hit("setProgressStatus");
        pages.push_back("status " + text + " " + std::to_string(number) + "/" + std::to_string(total));
    }
    int finishProgress() override {
        hit("finishProgress");
        pages.push_back("finished");
        return finishAnswer;
    }
    void showComplete(const std::vector<RuntimeEntry>& removed, const std::vector<RuntimeEntry>& remaining) override {
        hit("showComplete");
        pages.push_back("complete " + names(removed) + "| " + names(remaining));
    }
    void showDrs(const std::vector<RuntimeEntry>& outOfDate) override {
        hit("showDrs");
        pages.push_back("drs " + names(outOfDate));
    }

private:
    void hit(const char* function) {
        if (trap != nullptr) trap->hit(function);
    }
    static int next(std::deque<int>& answers) {
        // The sequence lets no exception out, so a script that runs short does not crash the test.
        // It ends the sequence like a failed page, and the comparison of pages or record then
        // shows it.
        if (answers.empty()) throw std::logic_error("the script has no answer left");
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    static std::string names(const std::vector<RuntimeEntry>& entries) {
        std::string text;
        // Every name is followed by a space, the last one too, and an empty list gives no text.
        // With everything removed the summary therefore reads "complete 1.6.0_45:32 1.7.0_45:64 |
        // ", ending in the space after the bar.
        for (const auto& entry : entries) text += name(entry) + " ";
        return text;
    }
};

// The machine: the out-of-date list it finds (or the failure it throws), the rule set file,
// and the exit code each uninstall gives (0 and 3010 succeed; a missing one is 0).
class FakeMachine : public qscrub::RemovalMachine {
public:
    std::vector<RuntimeEntry> outOfDate;
    bool offline = false;
    bool ruleSet = false;
    // Keyed by name(), for example "1.7.0_45:64".
    std::map<std::string, int32_t> exitCodes;
    std::string askedFor;
    std::vector<std::string> uninstalled;
    Trap* trap = nullptr;

    std::vector<RuntimeEntry> findOutOfDate(const std::string& current) override {
        hit("findOutOfDate");
        askedFor = current;
        if (offline) throw std::runtime_error("no connection");
        return outOfDate;
    }
    bool deploymentRuleSetPresent() override {
        hit("deploymentRuleSetPresent");
        return ruleSet;
    }
    bool uninstall(const RuntimeEntry& entry, int32_t& exitCode) override {
        // Throwing stands for an uninstall that could not even be tried, so it happens before the
        // runtime is noted. Returning false stands for one that ran and failed: it is noted, has
        // an exit code, and the sequence goes on.
        hit("uninstall");
        uninstalled.push_back(name(entry));
        // Looked up with count first, so that asking for a runtime without a code does not add it
        // to the map.
        exitCode = exitCodes.count(name(entry)) ? exitCodes[name(entry)] : 0;
        // 3010 is Windows Installer's code for success with a restart still needed. A code such as
        // 1603 gives false.
        return exitCode == 0 || exitCode == 3010;
    }

private:
    void hit(const char* function) {
        if (trap != nullptr) trap->hit(function);
    }
};

class RecordingRecord : public qscrub::RemovalRecord {
public:
    std::vector<std::string> lines;
    void addKeptVersion(const RuntimeEntry& entry) override { lines.push_back("kept " + name(entry)); }
    void addUninstalledVersion(const RuntimeEntry& entry, int32_t exitCode) override {
        lines.push_back("uninstalled " + name(entry) + " " + std::to_string(exitCode));
    }
    void setIsDRS() override { lines.push_back("drs"); }
    void setIsIgnoredByUser() override { lines.push_back("ignored"); }
    void setIsInterrupted() override { lines.push_back("interrupted"); }
};

// The recommended flag decides the starting choice: it is what the prompt's uninstall removes and
// which boxes the list first shows ticked. kListed is set in either case.
RuntimeEntry entry(const char* version, int arch, bool recommended) {
    return RuntimeEntry(QuorVersionDetails(version), arch,
                        RuntimeEntry::kListed | (recommended ? RuntimeEntry::kRecommendedForRemoval : 0u));
}

// Two out-of-date runtimes: 1.6.0_45 (32-bit, not recommended) and 1.7.0_45 (64-bit, recommended).
struct Removal {
    // A new one is built for each case, because the answers are used up and the lists only grow.
    FakeMachine machine;
    ScriptedDialogs dialogs;
    RecordingRecord record;

    // The order here is the order of the list page, the uninstalls and the record. One runtime of
    // each kind lets a case tell the recommended choice, all and none apart.
    Removal() { machine.outOfDate = {entry("1.6.0_45", 32, false), entry("1.7.0_45", 64, true)}; }
    void go() { qscrub::runSequence(machine, dialogs, record); }
};

using Lines = std::vector<std::string>;

// The rows are filled by position, so a new field changes every row. `list` and `edits` go
// together: their first entries serve the first showing of the list, the second ones the next.
// `finish` has no effect in a row that never reaches the progress page.
struct Case {
    const char* what;
    std::deque<int> prompt;
    std::deque<int> list;
    std::deque<std::string> edits;
    int finish;
    Lines pages;
    Lines record;
    Lines uninstalled;
};

// One row per way through the pages.
const Case kCases[] = {
    {"prompt uninstall removes the recommended runtime, the link shows the summary",
     {kNext}, {}, {}, kLink,
     {"prompt", "progress", "status Quor 7 Update 45 (64-bit) 1/1", "finished", "complete 1.7.0_45:64 | 1.6.0_45:32 "},
     {"kept 1.6.0_45:32", "uninstalled 1.7.0_45:64 0"},
     {"1.7.0_45:64"}},
    {"the finished page closed without the link shows no summary",
     {kNext}, {}, {}, kClosed,
     {"prompt", "progress", "status Quor 7 Update 45 (64-bit) 1/1", "finished"},
     {"kept 1.6.0_45:32", "uninstalled 1.7.0_45:64 0"},
     {"1.7.0_45:64"}},
    {"the finished page's button ends without a summary",
     {kNext}, {}, {}, kNext,
     {"prompt", "progress", "status Quor 7 Update 45 (64-bit) 1/1", "finished"},
     {"kept 1.6.0_45:32", "uninstalled 1.7.0_45:64 0"},
     {"1.7.0_45:64"}},
    {"remind me later keeps every runtime and is recorded as ignored",
     {kClosed}, {}, {}, kLink,
     {"prompt"},
     {"kept 1.6.0_45:32", "kept 1.7.0_45:64", "ignored"},
     {}},
    {"back from the prompt counts as leaving it",
     {kBack}, {}, {}, kLink,
     {"prompt"},
     {"kept 1.6.0_45:32", "kept 1.7.0_45:64", "ignored"},
     {}},
    {"the list's next removes what the user checked, in list order",
     {kLink}, {kNext}, {"11"}, kLink,
     {"prompt", "versions 01", "progress", "status Quor(TM) 6 Update 45 1/2", "status Quor 7 Update 45 (64-bit) 2/2",
      "finished", "complete 1.6.0_45:32 1.7.0_45:64 | "},
     {"uninstalled 1.6.0_45:32 0", "uninstalled 1.7.0_45:64 0"},
     {"1.6.0_45:32", "1.7.0_45:64"}},
    {"nothing checked: no progress page, every runtime kept, not ignored",
     {kLink}, {kNext}, {"00"}, kLink,
     {"prompt", "versions 01"},
     {"kept 1.6.0_45:32", "kept 1.7.0_45:64"},
     {}},
    {"back from the list discards its changes: the prompt's uninstall removes the recommended one",
     {kLink, kNext}, {kClosed}, {"10"}, kLink,
     {"prompt", "versions 01", "prompt", "progress", "status Quor 7 Update 45 (64-bit) 1/1", "finished",
      "complete 1.7.0_45:64 | 1.6.0_45:32 "},
     {"kept 1.6.0_45:32", "uninstalled 1.7.0_45:64 0"},
     {"1.7.0_45:64"}},
    {"the list shown again after back offers the first choice, not the discarded one",
     {kLink, kLink, kClosed}, {kBack, kClosed}, {"10", ""}, kLink,
     {"prompt", "versions 01", "prompt", "versions 01", "prompt"},
     {"kept 1.6.0_45:32", "kept 1.7.0_45:64", "ignored"},
     {}},
    {"the prompt's cancel after an edited list keeps every runtime",
     {kLink, kClosed}, {kClosed}, {"11"}, kLink,
     {"prompt", "versions 01", "prompt"},
     {"kept 1.6.0_45:32", "kept 1.7.0_45:64", "ignored"},
     {}},
};

TEST(RemovalSequenceTest, EveryWayThroughThePages) {
    for (const Case& c : kCases) {
        Removal run;
        run.dialogs.promptAnswers = c.prompt;
        run.dialogs.listAnswers = c.list;
        run.dialogs.listEdits = c.edits;
        run.dialogs.finishAnswer = c.finish;
        run.go();
        // EXPECT rather than ASSERT, so one failing row does not hide the rows after it; the row's
        // text says which one it was.
        EXPECT_EQ(run.dialogs.pages, c.pages) << c.what;
        EXPECT_EQ(run.record.lines, c.record) << c.what;
        EXPECT_EQ(run.machine.uninstalled, c.uninstalled) << c.what;
        // No test passes this version in. It is the one the sequence itself asks about, so this
        // line must change along with it.
        EXPECT_EQ(run.machine.askedFor, "1.8.0_51") << c.what;
    }
}

TEST(RemovalSequenceTest, AFailedUninstallGoesToTheRemainingOnesWithItsExitCode) {
    Removal run;
    // 1603 makes the fake return false and 3010 makes it return true, so one run covers a failed
    // and a successful uninstall.
    run.machine.exitCodes["1.6.0_45:32"] = 1603;
    run.machine.exitCodes["1.7.0_45:64"] = 3010;
    run.dialogs.promptAnswers = {kLink};
    run.dialogs.listAnswers = {kNext};
    run.dialogs.listEdits = {"11"};
    run.go();
    // The failure of the first one does not keep the second from being run.
    EXPECT_EQ(run.machine.uninstalled, (Lines{"1.6.0_45:32", "1.7.0_45:64"}));
    // A failed uninstall is still recorded with addUninstalledVersion, and its code tells the
    // outcome. Only the summary page sorts the runtimes by success.
    EXPECT_EQ(run.record.lines, (Lines{"uninstalled 1.6.0_45:32 1603", "uninstalled 1.7.0_45:64 3010"}));
    EXPECT_EQ(run.dialogs.pages.back(), "complete 1.7.0_45:64 | 1.6.0_45:32 ");
}

TEST(RemovalSequenceTest, NoOutOfDateRuntimeShowsNothing) {
    Removal run;
    run.machine.outOfDate.clear();
    // A rule set is present as well, which shows that an empty list ends the sequence before the
    // rule set's page.
    run.machine.ruleSet = true;
    run.go();
    EXPECT_TRUE(run.dialogs.pages.empty());
    EXPECT_TRUE(run.record.lines.empty());
}

TEST(RemovalSequenceTest, ARuleSetShowsOnlyItsPageAndRemovesNothing) {
    Removal run;
    run.machine.ruleSet = true;
    run.go();
    EXPECT_EQ(run.dialogs.pages, (Lines{"drs 1.6.0_45:32 1.7.0_45:64 "}));
    // The runtimes get no "kept" lines here; the one "drs" line stands for all of them.
    EXPECT_EQ(run.record.lines, (Lines{"drs"}));
    EXPECT_TRUE(run.machine.uninstalled.empty());
}

// Every record line also goes to the report's record, whose summary must account for each
// out-of-date runtime whatever happened.
class TeeRecord : public qscrub::RemovalRecord {
public:
    // Holds references only, so both records must outlive it.
    TeeRecord(qscrub::RemovalRecord& first, qscrub::RemovalRecord& second) : a(first), b(second) {}
    void addKeptVersion(const RuntimeEntry& entry) override {
        a.addKeptVersion(entry);
        b.addKeptVersion(entry);
    }
    void addUninstalledVersion(const RuntimeEntry& entry, int32_t exitCode) override {
        a.addUninstalledVersion(entry, exitCode);
        b.addUninstalledVersion(entry, exitCode);
    }
    void setIsDRS() override {
        a.setIsDRS();
        b.setIsDRS();
    }
    void setIsIgnoredByUser() override {
        a.setIsIgnoredByUser();
        b.setIsIgnoredByUser();
    }
    void setIsInterrupted() override {
        a.setIsInterrupted();
        b.setIsInterrupted();
    }

private:
    qscrub::RemovalRecord& a;
    qscrub::RemovalRecord& b;
};

// A failure at each call the sequence makes, on the way where the user opens the list, keeps
// both runtimes checked and opens the summary (or, with the rule set file, its page). Nothing
// is thrown out of the sequence; a page that only reports (a status line, the rule set's page, the
// finished progress view, the summary) costs only that page, and the record says what was done;
// any other failure once the out-of-date runtimes are known records those not yet accounted for
// as kept and the summary's status as "ua500", so that none is reported secure.
TEST(RemovalSequenceTest, AFailureAtEachCall) {
    // The first three and the last three functions differ in what a failure costs. A failed lookup
    // leaves the record untouched, so the summary keeps -22 for both runtimes, while a kept one
    // gives -20 and an uninstalled one its exit code. When the second uninstall throws, the first
    // is already recorded with 0, so only 1.7.0_45 is added as kept.
    const struct {
        const char* failAt;
        int failOn;
        bool ruleSet;
        Lines record;
        Lines uninstalled;
        const char* summary;
    } rows[] = {
        {"findOutOfDate", 1, false, {}, {},
         "unqrt~-22~1.6.0_45:32;unqrt~-22~1.7.0_45:64;uninstaller~ua100~XX"},
        {"deploymentRuleSetPresent", 1, false, {"kept 1.6.0_45:32", "kept 1.7.0_45:64", "interrupted"}, {},
         "unqrt~-20~1.6.0_45:32;unqrt~-20~1.7.0_45:64;uninstaller~ua500~XX"},
        // The rule set decides whether or not its page shows.
        {"showDrs", 1, true, {"drs"}, {}, "uninstaller~ua102~XX"},
        {"showPrompt", 1, false, {"kept 1.6.0_45:32", "kept 1.7.0_45:64", "interrupted"}, {},
         "unqrt~-20~1.6.0_45:32;unqrt~-20~1.7.0_45:64;uninstaller~ua500~XX"},
        {"showVersions", 1, false, {"kept 1.6.0_45:32", "kept 1.7.0_45:64", "interrupted"}, {},
         "unqrt~-20~1.6.0_45:32;unqrt~-20~1.7.0_45:64;uninstaller~ua500~XX"},
        {"openProgress", 1, false, {"kept 1.6.0_45:32", "kept 1.7.0_45:64", "interrupted"}, {},
         "unqrt~-20~1.6.0_45:32;unqrt~-20~1.7.0_45:64;uninstaller~ua500~XX"},
        {"setProgressStatus", 1, false, {"uninstalled 1.6.0_45:32 0", "uninstalled 1.7.0_45:64 0"},
         {"1.6.0_45:32", "1.7.0_45:64"}, "unqrt~0~1.6.0_45:32;unqrt~0~1.7.0_45:64;uninstaller~ua100~XX"},
        {"setProgressStatus", 2, false, {"uninstalled 1.6.0_45:32 0", "uninstalled 1.7.0_45:64 0"},
         {"1.6.0_45:32", "1.7.0_45:64"}, "unqrt~0~1.6.0_45:32;unqrt~0~1.7.0_45:64;uninstaller~ua100~XX"},
        {"uninstall", 1, false, {"kept 1.6.0_45:32", "kept 1.7.0_45:64", "interrupted"}, {},
         "unqrt~-20~1.6.0_45:32;unqrt~-20~1.7.0_45:64;uninstaller~ua500~XX"},
        {"uninstall", 2, false, {"uninstalled 1.6.0_45:32 0", "kept 1.7.0_45:64", "interrupted"}, {"1.6.0_45:32"},
         "unqrt~-20~1.7.0_45:64;unqrt~0~1.6.0_45:32;uninstaller~ua500~XX"},
        // Once every chosen uninstall has run, the pages only report: the exit codes give the status.
        {"finishProgress", 1, false, {"uninstalled 1.6.0_45:32 0", "uninstalled 1.7.0_45:64 0"},
         {"1.6.0_45:32", "1.7.0_45:64"}, "unqrt~0~1.6.0_45:32;unqrt~0~1.7.0_45:64;uninstaller~ua100~XX"},
        {"showComplete", 1, false, {"uninstalled 1.6.0_45:32 0", "uninstalled 1.7.0_45:64 0"},
         {"1.6.0_45:32", "1.7.0_45:64"}, "unqrt~0~1.6.0_45:32;unqrt~0~1.7.0_45:64;uninstaller~ua100~XX"},
    };
    for (const auto& row : rows) {
        const std::string what = std::string(row.failAt) + " #" + std::to_string(row.failOn);
        Removal run;
        // A new trap for each row, since its counts would otherwise carry over and the wrong call
        // would fail.
        Trap trap{row.failAt, row.failOn, {}};
        run.machine.trap = &trap;
        run.dialogs.trap = &trap;
        run.machine.ruleSet = row.ruleSet;
        // Opens the list and ticks both boxes, so that setProgressStatus and uninstall are each
        // called twice and the rows with failOn 2 have a call to hit.
        run.dialogs.promptAnswers = {kLink};
        run.dialogs.listAnswers = {kNext};
        run.dialogs.listEdits = {"11"};
        // These entries are separate objects from the machine's, so a recorded runtime has to be
        // matched to its entry by what it says. The third is the runtime just installed, which
        // none of the expected summaries lists.
        qscrub::QuorScrubPingData data({entry("1.6.0_45", 32, false), entry("1.7.0_45", 64, false),
                                        entry("1.8.0_51-b16", 64, false)},
                                       RuntimeEntry(QuorVersionDetails("1.8.0_51-b16"), 64));
        qscrub::PingDataRecord report(data);
        TeeRecord both(run.record, report);
        // Calls the sequence directly because go() would pass run.record alone, and the report
        // would receive nothing.
        EXPECT_NO_THROW(qscrub::runSequence(run.machine, run.dialogs, both)) << what;
        // Several rows, such as finishProgress and showComplete, expect the same record as a run
        // without any failure. Without this check they would pass even if the call was never
        // reached.
        EXPECT_GE(trap.calls[row.failAt], row.failOn) << what << ": the failing call was not made";
        EXPECT_EQ(run.record.lines, row.record) << what;
        EXPECT_EQ(run.machine.uninstalled, row.uninstalled) << what;
        EXPECT_EQ(data.createUninstallPing(), row.summary) << what;
    }
}

// A failed status line costs only that line: the next one is shown, and the summary follows.
TEST(RemovalSequenceTest, AFailedStatusLineDoesNotStopThePages) {
    Removal run;
    Trap trap{"setProgressStatus", 1, {}};
    run.dialogs.trap = &trap;
    run.dialogs.promptAnswers = {kLink};
    run.dialogs.listAnswers = {kNext};
    run.dialogs.listEdits = {"11"};
    run.go();
    // The first status is absent because the trap throws before the page is logged. The second
    // still says 2/2, so the numbering follows the uninstalls, not the lines that were shown.
    EXPECT_EQ(run.dialogs.pages, (Lines{"prompt", "versions 01", "progress", "status Quor 7 Update 45 (64-bit) 2/2",
                                        "finished", "complete 1.6.0_45:32 1.7.0_45:64 | "}));
}

// The record the install report sends: the kept runtime, the removed one and the status.
TEST(RemovalSequenceTest, TheReportsSummaryFollowsTheUsersChoice) {
    Removal run;
    run.dialogs.promptAnswers = {kNext};
    // Neither old runtime is marked as recommended here, only in the machine's list, so the
    // removal of 1.7.0_45 follows from what the machine found.
    qscrub::QuorScrubPingData data(
        {entry("1.6.0_45", 32, false), entry("1.7.0_45", 64, false), entry("1.8.0_51-b16", 64, false)},
        RuntimeEntry(QuorVersionDetails("1.8.0_51-b16"), 64));
    qscrub::PingDataRecord record(data);
    qscrub::runSequence(run.machine, run.dialogs, record);
    // The prompt's uninstall takes only the recommended 1.7.0_45, which gets exit code 0; 1.6.0_45
    // was kept and gets -20. Keeping a runtime does not change the status, which is the same ua100
    // as when both are removed.
    EXPECT_EQ(data.createUninstallPing(), "unqrt~-20~1.6.0_45:32;unqrt~0~1.7.0_45:64;uninstaller~ua100~XX");
}

}  // namespace
