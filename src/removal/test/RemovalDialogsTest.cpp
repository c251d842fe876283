// The removal dialogs over a stand-in page view: the scripts each dialog runs in its page, and
// how it reads the page's events. The steps play on the UI thread, as the page's events do.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "removal/HtmlRemovalDialogs.h"
#include "removal/QuorScrubDialog.h"
#include "removal/QuorScrubProgressDialog.h"
#include "removal/QuorScrubVersionsDialog.h"
#include "removal/RemovalMachine.h"
#include "removal/RemovalRecord.h"
#include "removal/RemovalSequence.h"
#include "ui/test/StandinView.h"

namespace {

using qscrub::RemovalDialogs;
using uitest::StandinView;
using Scripts = std::vector<std::string>;

::ui::UISettings settingsFor(std::vector<StandinView::Step> steps, StandinView::ScriptLog* scripts,
                             std::atomic<int>* opened = nullptr) {
    ::ui::UISettings settings;
    // The locale sets the language of the display names the tests compare, such as "Quor 7 Update
    // 45 (64-bit)".
    settings.locale = "en";
    settings.baseUrl = "res://C:%5Cq.exe/";
    settings.pageLoadTimeoutMs = 120000;  // the stand-in view loads at once; only a guard against a hang
    // The factory is handed the raw `opened` and `scripts` pointers, so a test declares both
    // before its dialog and they are destroyed after it. Either may be null when a test does not
    // look at it.
    settings.viewFactory = StandinView::factory(std::move(steps), opened, scripts);
    return settings;
}

// Leaves the removal flags at the constructor's default, since the dialogs are told separately
// which boxes are ticked.
RuntimeEntry entry(const char* version, int arch) { return RuntimeEntry(QuorVersionDetails(version), arch); }

// One unticked and one ticked item, so the state text a page is first given is "01". With both
// alike, a swapped or ignored state would go unnoticed.
const qscrub::RemovalList kItems = {{false, entry("1.6.0_45", 32)}, {true, entry("1.7.0_45", 64)}};

TEST(RemovalDialogsTest, PromptAnswersItsListLinkWith4AndLeavesTheRestToTheBase) {
    struct Case {
        StandinView::Step answer;
        int result;
    };
    // Each answer is the one step after the load. Only the link's event "a" needs its argument to
    // tell which link was used; "next" and "cancel" come without one.
    const Case cases[] = {
        {StandinView::event("a", {"manageListLink"}), RemovalDialogs::kLink},
        {StandinView::event("next"), RemovalDialogs::kNext},
        {StandinView::event("cancel"), RemovalDialogs::kClosed},
    };
    for (const Case& c : cases) {
        StandinView::ScriptLog scripts;
        qscrub::HtmlRemovalDialogs dialogs(settingsFor({StandinView::complete(), c.answer}, &scripts));
        EXPECT_EQ(dialogs.showPrompt(), c.result);
        // The prompt has nothing to fill in, so even the log of a page that loaded fully stays
        // empty.
        EXPECT_TRUE(scripts.take().empty());
    }
}

TEST(RemovalDialogsTest, VersionsFillTheListAndKeepTheBoxesThePageReports) {
    StandinView::ScriptLog scripts;
    // Two reports arrive before Next and the later one wins: "11" ticks both, then "100" ticks the
    // first and unticks the second. The third character has no item and must be ignored, not read
    // past the list.
    qscrub::HtmlRemovalDialogs dialogs(settingsFor(
        {StandinView::complete(), StandinView::event("checkbox_clicked", {"11"}),
         StandinView::event("checkbox_clicked", {"100"}), StandinView::event("next")},
        &scripts));
    qscrub::RemovalList items = kItems;
    EXPECT_EQ(dialogs.showVersions(items), RemovalDialogs::kNext);
    // Rows go in before the ticks, because updateListItems can only tick rows that exist. Its "01"
    // is the state the dialog was opened with, not what the page reports later.
    EXPECT_EQ(scripts.take(), (Scripts{"addListItem('0','Quor(TM) 6 Update 45');",
                                       "addListItem('1','Quor 7 Update 45 (64-bit)');", "updateListItems('01');"}));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0].checked);
    EXPECT_FALSE(items[1].checked);
    EXPECT_EQ(items[1].entry.versionText(), "1.7.0_45");
}

// A shorter text changes only the items it covers; the back button ("cancel") answers 1.
TEST(RemovalDialogsTest, VersionsReadAShortStateTextByPosition) {
    StandinView::ScriptLog scripts;
    // Uses the dialog class itself so that its items can be read after it was closed.
    qscrub::ui::QuorScrubVersionsDialog dialog(
        kItems, settingsFor({StandinView::complete(), StandinView::event("checkbox_clicked", {"1"}),
                             StandinView::event("cancel")},
                            &scripts));
    EXPECT_EQ(dialog.show(), RemovalDialogs::kClosed);
    const qscrub::RemovalList items = dialog.items();
    // The text "1" covers item 0 alone, which goes from unticked to ticked; item 1 keeps the tick
    // it came with.
    EXPECT_TRUE(items[0].checked);
    EXPECT_TRUE(items[1].checked);
}

TEST(RemovalDialogsTest, AnEmptyListGetsNoUpdateCall) {
    StandinView::ScriptLog scripts;
    qscrub::HtmlRemovalDialogs dialogs(settingsFor({StandinView::complete(), StandinView::event("next")}, &scripts));
    qscrub::RemovalList items;
    EXPECT_EQ(dialogs.showVersions(items), RemovalDialogs::kNext);
    // With no rows there is no updateListItems('') either, so the fill runs no script at all.
    EXPECT_TRUE(scripts.take().empty());
}

// Running view, the status of each uninstall, then the finished view, whose link answers 4;
// the page's link is only there once the page is shown again.
TEST(RemovalDialogsTest, ProgressRunsThenFinishesAndAnswersItsLink) {
    // Atomic because the views are counted on the UI thread while the test reads the count on its
    // own.
    std::atomic<int> opened{0};
    StandinView::ScriptLog scripts;
    // The steps are played again for each view opened. In the first, the running view, this one
    // does nothing, so the page stays open for the status lines; in the second, the finished view,
    // it follows the link.
    const StandinView::Step linkOnceFinished = [&opened](::ui::WindowHandler& handler, HWND) {
        if (opened == 2) handler.onEvent("a", {"viewListLink"});
    };
    qscrub::HtmlRemovalDialogs dialogs(settingsFor({StandinView::complete(), linkOnceFinished}, &scripts, &opened));
    dialogs.openProgress();
    dialogs.setProgressStatus("Quor 7 Update 45 (64-bit)", 1, 2);
    // Both kinds of quote stand in the text. They must reach the page as \x27 and \x22, or the
    // first one would end the script's string early and the call would not parse.
    dialogs.setProgressStatus("Quor's \"own\"", 2, 2);
    EXPECT_EQ(dialogs.finishProgress(), RemovalDialogs::kLink);
    EXPECT_EQ(opened, 2);
    // The argument 1 selects the running view and 0 the finished one. The status numbers travel as
    // quoted strings, and the whole log is compared, so a further or reordered call fails too.
    EXPECT_EQ(scripts.take(), (Scripts{"showProgressView(1)", "setStatus('Quor 7 Update 45 (64-bit)','1','2')",
                                       "setStatus('Quor\\x27s \\x22own\\x22','2','2')", "showProgressView(0)"}));
}

TEST(RemovalDialogsTest, ProgressClosedOrFinishedWithItsButton) {
    for (const auto& answer : {std::make_pair(StandinView::event("next"), int(RemovalDialogs::kNext)),
                               std::make_pair(StandinView::event("cancel"), int(RemovalDialogs::kClosed))}) {
        qscrub::ui::QuorScrubProgressDialog dialog(settingsFor({StandinView::complete(), answer.first}, nullptr));
        // Set before show, so that the page comes up in its finished view, where an answer ends
        // it.
        dialog.setDone(true);
        EXPECT_EQ(dialog.show(), answer.second);
    }
}

TEST(RemovalDialogsTest, CompleteAndDrsPagesListTheirVersions) {
    StandinView::ScriptLog scripts;
    qscrub::HtmlRemovalDialogs dialogs(settingsFor({StandinView::complete(), StandinView::event("next")}, &scripts));
    dialogs.showComplete({entry("1.7.0_45", 64)}, {entry("1.6.0_45", 32), entry("1.7.0_21", 32)});
    // The summary page has two lists, so each row names the one it belongs to; the rule set's page
    // has a single list and passes the text alone. Taking the log empties it, which keeps the
    // first page's rows out of the second comparison.
    EXPECT_EQ(scripts.take(), (Scripts{"addListItem('uninstalledList', 'Quor 7 Update 45 (64-bit)');",
                                       "addListItem('remainingList', 'Quor(TM) 6 Update 45');",
                                       "addListItem('remainingList', 'Quor 7 Update 21');"}));
    dialogs.showDrs({entry("1.6.0_45", 32), entry("1.7.0_45", 64)});
    EXPECT_EQ(scripts.take(), (Scripts{"addListItem('Quor(TM) 6 Update 45');", "addListItem('Quor 7 Update 45 (64-bit)');"}));
}

// A list that does not fill whole (a row missing, or the boxes left unticked while the dialog
// holds them ticked) never shows: its load fails, and with it show.
TEST(RemovalDialogsTest, AVersionsListThatDoesNotFillWholeFailsToShow) {
    // Filling kItems takes three scripts, two rows and one update, and each row here makes a
    // different one of them fail.
    const struct {
        const char* failingScript;
        int failOn;
    } rows[] = {{"addListItem", 1}, {"addListItem", 2}, {"updateListItems", 1}};
    for (const auto& row : rows) {
        const std::string what = std::string(row.failingScript) + " #" + std::to_string(row.failOn);
        StandinView::ScriptLog scripts;
        scripts.failAt(row.failingScript, row.failOn);
        qscrub::ui::QuorScrubVersionsDialog dialog(
            kItems, settingsFor({StandinView::complete(), StandinView::event("next")}, &scripts));
        try {
            dialog.show();
            ADD_FAILURE() << what << ": show returned";
        } catch (const std::runtime_error& error) {
            // The text ties the exception to the fill; a runtime_error from another cause, such as
            // a load timeout, does not pass.
            EXPECT_NE(std::string(error.what()).find("failed to fill: JScript execution error"), std::string::npos)
                << what << ": " << error.what();
        }
    }
}

// The machine's side of a removal, recording the uninstalls asked of it.
class RecordingMachine : public qscrub::RemovalMachine {
public:
    std::vector<RuntimeEntry> findOutOfDate(const std::string&) override {
        // Both are recommended for removal, so a sequence that went on with its starting choice
        // would uninstall them. That makes an empty `uninstalled` a real result here.
        return {RuntimeEntry(QuorVersionDetails("1.6.0_45"), 32, RuntimeEntry::kRecommendedForRemoval),
                RuntimeEntry(QuorVersionDetails("1.7.0_45"), 64, RuntimeEntry::kRecommendedForRemoval)};
    }
    // Without a rule set the sequence goes on to the prompt, which this test needs.
    bool deploymentRuleSetPresent() override { return false; }
    bool uninstall(const RuntimeEntry& entry, int32_t& exitCode) override {
        uninstalled.push_back(entry.versionText());
        exitCode = 0;
        return true;
    }
    std::vector<std::string> uninstalled;
};

// Writes one line per call in the order made, so a comparison covers order and repeats as well as
// content.
class LinesRecord : public qscrub::RemovalRecord {
public:
    void addKeptVersion(const RuntimeEntry& entry) override { lines.push_back("kept " + entry.versionText()); }
    void addUninstalledVersion(const RuntimeEntry& entry, int32_t exitCode) override {
        lines.push_back("uninstalled " + entry.versionText() + " " + std::to_string(exitCode));
    }
    void setIsDRS() override { lines.push_back("drs"); }
    void setIsIgnoredByUser() override { lines.push_back("ignored"); }
    void setIsInterrupted() override { lines.push_back("interrupted"); }
    std::vector<std::string> lines;
};

// The user opens the list from the prompt; the list's second row fails to fill and the page
// answers Next anyway. Nothing the user did not see is removed: every offered runtime is kept.
TEST(RemovalDialogsTest, NextOnAListThatFailedToFillRemovesNothing) {
    std::atomic<int> opened{0};
    StandinView::ScriptLog scripts;
    // The prompt runs no script, so the second addListItem is the list's second row.
    scripts.failAt("addListItem", 2);
    const StandinView::Step answer = [&opened](::ui::WindowHandler& handler, HWND) {
        // View 1 is the prompt and view 2 the list. Any later view would get Next as well, so a
        // sequence that wrongly went on would not hang but show up in the counts below.
        if (opened == 1)
            handler.onEvent("a", {"manageListLink"});
        else
            handler.onEvent("next", {});
    };
    qscrub::HtmlRemovalDialogs dialogs(settingsFor({StandinView::complete(), answer}, &scripts, &opened));
    RecordingMachine machine;
    LinesRecord record;
    qscrub::runSequence(machine, dialogs, record);
    // Two views mean that neither the prompt nor a progress page was opened after the list failed.
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(machine.uninstalled.empty());
    EXPECT_EQ(record.lines, (Scripts{"kept 1.6.0_45", "kept 1.7.0_45", "interrupted"}));
}

}  // namespace
