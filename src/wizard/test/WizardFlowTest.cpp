/*
 * Runs the wizard's page flow without windows: runWizard asks scripted pages for answers, and the
 * test compares the pages shown, the outcome and the chosen folder. The check box value travels
 * through the flow by reference, so a second visit to the welcome page reveals whether the earlier
 * choice was kept. Failures to create a page must carry the page's name and error code into the
 * result.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "wizard/WizardFlow.h"

namespace {

using wizard::WizardOutcome;

// Plays the user's answers and records the pages shown: "W" welcome (with "+" when its check box
// came preset), "F" folder (with "-" when Back was hidden).
class ScriptedPages : public wizard::WizardPages {
public:
    struct Answer {
        int result;
        bool changeFolder;  // the check box after Install, on the welcome page
    };
    explicit ScriptedPages(std::deque<Answer> answers) : answers_(std::move(answers)) {}

    int showWelcome(bool& changeFolder) override {
        shown += changeFolder ? "W+" : "W";
        const Answer answer = next();
        // The box is written back only on Next. Any other answer leaves the caller's value alone,
        // whatever the script holds for the box.
        if (answer.result == wizard::kNext) changeFolder = answer.changeFolder;
        return answer.result;
    }
    int showFolder(bool hideBack, std::string& folder) override {
        shown += hideBack ? "F-" : "F";
        // Filled in before the answer is known, also for Cancel and Back, so a folder text alone
        // does not mean that a folder was chosen.
        folder = "D:\\Apps\\Q";
        return next().result;
    }

    unsigned long notShownError() const override { return 1813; }  // ERROR_RESOURCE_TYPE_NOT_FOUND

    std::string shown;

private:
    Answer next() {
        // Cancel makes a flow that asks for too many pages come to an end, and the recorded
        // failure keeps that Cancel from passing as a scripted one.
        if (answers_.empty()) {
            ADD_FAILURE() << "a page more than the script: " << shown;
            return {wizard::kCancel, false};
        }
        const Answer answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    std::deque<Answer> answers_;
};

struct FlowCase {
    const char* name;
    bool qdk;
    std::deque<ScriptedPages::Answer> answers;
    const char* shown;
    WizardOutcome outcome;
    bool folderChosen;
    const char* notShownPage = "";
};

TEST(WizardFlow, PagesAndOutcomes) {
    // The longest row: Next with the box set leads to the folder, Back returns to a welcome page
    // with the box preset, and the same two steps again end in "WFW+F" and an install. Clearing
    // the box on the second visit installs with folderChosen false, although the folder page was
    // seen.
    const FlowCase cases[] = {
        {"install", false, {{1, false}}, "W", WizardOutcome::kInstall, false},
        {"install with folder", false, {{1, true}, {1, false}}, "WF", WizardOutcome::kInstall, true},
        {"cancel on welcome", false, {{2, false}}, "W", WizardOutcome::kCancelledOnWelcome, false},
        // A page that could not be created is neither the user's Install nor their Cancel.
        {"welcome not created", false, {{-1, false}}, "W", WizardOutcome::kPageNotShown, false, "Welcome"},
        {"cancel on folder", false, {{1, true}, {2, false}}, "WF", WizardOutcome::kCancelledOnFolder, false},
        {"back, install, folder again", false, {{1, true}, {1029, false}, {1, true}, {1, false}}, "WFW+F",
         WizardOutcome::kInstall, true},
        {"back, clear the box, install", false, {{1, true}, {1029, false}, {1, false}}, "WFW+",
         WizardOutcome::kInstall, false},
        {"back, then cancel on welcome", false, {{1, true}, {1029, false}, {2, false}}, "WFW+",
         WizardOutcome::kCancelledOnWelcome, false},
        {"folder not created", false, {{1, true}, {-1, false}}, "WF", WizardOutcome::kPageNotShown, false,
         "Change Folder"},
        {"welcome not created again after Back", false, {{1, true}, {1029, false}, {-1, false}}, "WFW+",
         WizardOutcome::kPageNotShown, false, "Welcome"},
        {"development kit: folder not created", true, {{-1, false}}, "F-", WizardOutcome::kPageNotShown, false,
         "Change Folder"},
        {"development kit starts at the folder", true, {{1, false}}, "F-", WizardOutcome::kInstall, true},
        {"development kit cancels", true, {{2, false}}, "F-", WizardOutcome::kCancelledOnFolder, false},
    };
    for (const FlowCase& c : cases) {
        ScriptedPages pages(c.answers);
        const wizard::WizardResult result = wizard::runWizard(pages, c.qdk);
        EXPECT_EQ(c.shown, pages.shown) << c.name;
        EXPECT_EQ(c.outcome, result.outcome) << c.name;
        EXPECT_EQ(c.folderChosen, result.folderChosen) << c.name;
        EXPECT_EQ(c.notShownPage, result.notShownPage) << c.name;
        // The error code is expected only together with a page name; in all other outcomes it must
        // be 0.
        EXPECT_EQ(*c.notShownPage ? 1813u : 0u, result.notShownError) << c.name;
        // The folder text is compared only where one was chosen; the other rows leave its content
        // open.
        if (c.folderChosen) {
            EXPECT_EQ("D:\\Apps\\Q", result.folder) << c.name;
        }
    }
}

}  // namespace
