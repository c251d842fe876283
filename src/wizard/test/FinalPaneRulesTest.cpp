/*
 * Checks the rules behind the final panes against tables of inputs and expected outputs.
 * ShowDialogs gets scripted panes that write into one shared trail, so both the order of showing
 * and the last result can be compared. ChoosePanes and InitSetupCompleteData are called with plain
 * flags and facts, with no window opened, and their output fields are compared one by one. The
 * browser lookup and the two text helpers are checked by value. Failures in the tables print a
 * label for the row, because the loops share the same expectation lines.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "wizard/FinalPaneRules.h"

namespace {

// The results the walk tells apart: kNext goes forward, kBack goes back and kClose ends it. The
// table also uses 0 and 7, which are none of these, and -1 for a pane that could not be shown.
const int kNext = 1;
const int kClose = 2;
const int kBack = 1029;

// A pane that answers from its script and records, in the shared trail, that it was shown.
class ScriptedPane : public IDialog {
public:
    // The script is the pane's own copy and is used up as it plays, but the trail is held by
    // reference, so the string must outlive the pane.
    ScriptedPane(char name, std::deque<int> answers, std::string& trail)
        : name_(name), answers_(std::move(answers)), trail_(trail) {}
    // The letter is added before the answer is chosen, so a pane that is shown again appears
    // again: the script 0, 7, Next leaves "ppp".
    int show() override {
        trail_ += name_;
        if (answers_.empty()) return kClose;  // a script that runs out must not hang the test
        const int answer = answers_.front();
        answers_.pop_front();
        return answer;
    }

private:
    char name_;
    std::deque<int> answers_;
    std::string& trail_;
};

TEST(ShowDialogs, WalksAsTheButtonsSay) {
    struct Case {
        const char* what;
        std::vector<std::deque<int>> scripts;  // one per pane: p, r, c in that order
        const char* trail;
        int lastResult;
    };
    // The second row, step by step: p Next, r Back, p Next, r Next, c Back, r Next, c Close, which
    // gives "prprcrc". The position decides what Back means: from a later pane it returns to the
    // one before, from the first it ends the walk with kBack as the result. After -1 the panes
    // that follow are not shown, so c is missing from "pr".
    const Case cases[] = {
        {"plug-in, restore, complete: Next, Next, Close", {{kNext}, {kNext}, {kClose}}, "prc", kClose},
        {"Back from the restore page and from the complete page, then forward again",
         {{kNext, kNext}, {kBack, kNext, kNext}, {kBack, kClose}}, "prprcrc", kClose},
        {"the complete page alone", {{kClose}}, "p", kClose},
        {"Back from the first pane ends the walk", {{kBack}, {kNext}}, "p", kBack},
        {"an unknown result shows the same pane again", {{0, 7, kNext}, {kClose}}, "pppr", kClose},
        {"a pane that cannot be shown ends the walk", {{kNext}, {-1}, {kClose}}, "pr", -1},
    };
    for (const Case& c : cases) {
        std::string trail;
        const char names[] = {'p', 'r', 'c'};
        std::vector<ScriptedPane> panes;
        panes.reserve(c.scripts.size());
        for (size_t i = 0; i < c.scripts.size(); ++i) panes.emplace_back(names[i], c.scripts[i], trail);
        // The pointers are taken only after the vector is full, because growing it could move the
        // panes and leave the pointers dangling.
        std::vector<IDialog*> list;
        for (ScriptedPane& pane : panes) list.push_back(&pane);
        EXPECT_EQ(ShowDialogs(list), c.lastResult) << c.what;
        EXPECT_EQ(trail, c.trail) << c.what;
    }
}

TEST(ChoosePanes, FollowsTheLibrarysAnswers) {
    struct Case {
        bool plugin, decisions, verify;
        bool pluginPane, restorePane, restoreBack, completeBack, verifyAllowed;
    };
    // In these rows the plug-in flag alone decides its pane and the Back button of the restore
    // pane, even in the third row, where no restore pane is shown. The complete pane has Back when
    // either pane comes before it. Verification is allowed only when it was asked for and there is
    // no plug-in pane, so true, true, true still gives false.
    const Case cases[] = {
        {true, true, true, true, true, true, true, false},
        {false, true, true, false, true, false, true, true},
        {true, false, true, true, false, true, true, false},
        {false, false, true, false, false, false, false, true},
        {false, false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        const PaneChoice choice = ChoosePanes(c.plugin, c.decisions, c.verify);
        // The three inputs as digits name the row: plugin and verify without decisions reads
        // "101".
        const std::string row = std::to_string(c.plugin) + std::to_string(c.decisions) + std::to_string(c.verify);
        EXPECT_EQ(choice.pluginPane, c.pluginPane) << row;
        EXPECT_EQ(choice.restorePane, c.restorePane) << row;
        EXPECT_EQ(choice.restoreShowsBack, c.restoreBack) << row;
        EXPECT_EQ(choice.completeShowsBack, c.completeBack) << row;
        EXPECT_EQ(choice.verifyAllowed, c.verifyAllowed) << row;
    }
}

TEST(InitSetupCompleteData, RestartAndVerificationRules) {
    struct Case {
        const char* what;
        bool firefox, ie;
        int arch;
        bool connected, showVerifyPage, windowsRestart;
        bool showRestart, verifyText, firefoxRestart, ieRestart;
    };
    // The verification text needs 32-bit, a connection, the caller's consent, no browser restart
    // request and no pending Windows restart; the rows take away one of these at a time. A restart
    // request is dropped altogether on 64-bit, but under a pending Windows restart only the box
    // goes and the request flags stay true.
    const Case cases[] = {
        {"32-bit, online, no request: verification text", false, false, 32, true, true, false, false, true, false, false},
        {"the caller declines the verification page", false, false, 32, true, false, false, false, false, false, false},
        {"no connection hides the verification text", false, false, 32, false, true, false, false, false, false, false},
        {"64-bit never offers it", false, false, 64, true, true, false, false, false, false, false},
        {"Firefox restart requested: restart box, no verification", true, false, 32, true, true, false, true, false, true, false},
        {"IE restart requested", false, true, 32, true, true, false, true, false, false, true},
        {"64-bit ignores restart requests", true, true, 64, true, true, false, false, false, false, false},
        // The files in use are put in place by the Windows restart: no browser restart and no
        // verification page before it; the requests are still seen, so that they are cleared.
        {"Windows restart pending: no verification", false, false, 32, true, true, true, false, false, false, false},
        {"Windows restart pending: no restart box", true, true, 32, true, true, true, false, false, true, true},
    };
    for (const Case& c : cases) {
        SetupCompleteData data;
        data.showVerifyText = true;  // stale values must not survive
        data.showWindowsRestart = true;
        InitSetupCompleteData(data, true, c.showVerifyPage, false,
                              CompletePageFacts{c.firefox, c.ie, c.arch, c.connected, c.windowsRestart});
        EXPECT_EQ(data.showRestartBrowser, c.showRestart) << c.what;
        EXPECT_EQ(data.showVerifyText, c.verifyText) << c.what;
        EXPECT_EQ(data.firefoxRestart, c.firefoxRestart) << c.what;
        EXPECT_EQ(data.ieRestart, c.ieRestart) << c.what;
        EXPECT_EQ(data.showWindowsRestart, c.windowsRestart) << c.what;
        // Expected true on all rows, also where no restart is offered, so this field alone does
        // not tell that the page shows the restart box; showRestartBrowser does.
        EXPECT_TRUE(data.restartBrowser) << c.what;
        EXPECT_TRUE(data.showBack) << c.what;
        EXPECT_FALSE(data.showSecurityText) << c.what;
    }
}

TEST(VerifyBrowserFor, TheMethodTable) {
    struct Case {
        const char* method;
        VerifyBrowser browser;
    };
    // Upper and lower case are treated alike, but the whole name must match: a missing q or a
    // trailing space falls back to Default, as does the empty string.
    const Case cases[] = {
        {"qchrome", VerifyBrowser::Chrome},  {"QCHROME", VerifyBrowser::Chrome},
        {"QChrome", VerifyBrowser::Chrome},  {"qxpi", VerifyBrowser::Firefox},
        {"QXPI", VerifyBrowser::Firefox},    {"qcab", VerifyBrowser::InternetExplorer},
        {"qoff", VerifyBrowser::Default},    {"", VerifyBrowser::Default},
        {"chrome", VerifyBrowser::Default},  {"qchrome ", VerifyBrowser::Default},
    };
    // The quotes make an empty method or a trailing space visible in the failure message.
    for (const Case& c : cases) EXPECT_EQ(VerifyBrowserFor(c.method), c.browser) << '"' << c.method << '"';
}

TEST(FinalPageTexts, HomeFolderAndErrorCode) {
    EXPECT_EQ(WithoutTrailingBackslash("C:\\Program Files\\Quor\\qrt1.8.0_51\\"), "C:\\Program Files\\Quor\\qrt1.8.0_51");
    EXPECT_EQ(WithoutTrailingBackslash("C:\\Q\\qrt"), "C:\\Q\\qrt");
    EXPECT_EQ(WithoutTrailingBackslash("C:\\Q\\qrt\\\\"), "C:\\Q\\qrt\\");  // only one goes
    EXPECT_EQ(WithoutTrailingBackslash(""), "");

    // Only the first %d is replaced, by the signed decimal code. Other placeholders come back as
    // plain characters, and a text without %d is returned unchanged, so the code does not appear
    // in it.
    EXPECT_EQ(ErrorCodeText("Error Code: %d", 1603), "Error Code: 1603");
    EXPECT_EQ(ErrorCodeText("Code d'erreur : %d.", -80), "Code d'erreur : -80.");
    // A translation is data: a stray placeholder reads nothing.
    EXPECT_EQ(ErrorCodeText("%s %n Error %d %d", 5), "%s %n Error 5 %d");
    EXPECT_EQ(ErrorCodeText("Error", 5), "Error");
}

}  // namespace
