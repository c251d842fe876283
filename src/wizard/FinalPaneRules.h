#pragma once

#include <string>
#include <vector>

#include "wizard/IDialog.h"

// The rules of the final pages of an interactive install that need no window: what the complete
// page shows, which panes are walked and how, and which browser opens the verification page.

// The complete page's input and output.
struct SetupCompleteData {
    bool firefoxRestart = false;      // a Firefox restart is pending
    bool ieRestart = false;           // an Internet Explorer restart is pending
    bool showBack = false;
    bool showVerifyText = false;      // shown, and the verification page opened afterwards
    bool showSecurityText = false;
    bool showRestartBrowser = false;  // the restart check box and its note
    bool restartBrowser = true;       // the check box; written back by the page
    bool showWindowsRestart = false;  // the install is done once Windows restarts
};

// The restore-prompts page's input and output.
struct RestoreSecurityData {
    bool restorePrompts = true;  // the check box; written back by the page
    bool showBack = false;
};

// What the machine says when the complete page is prepared.
struct CompletePageFacts {
    bool firefoxRestartRequested = false;
    bool ieRestartRequested = false;
    int arch = 32;           // the installer's bitness
    bool connected = false;  // asked every time, whatever else decides
    bool windowsRestart = false;  // the install is done once Windows restarts
};

// Fills `data` for the page; logs each decision. While a Windows restart is pending the page says
// so and offers neither the browser restart nor the verification page.
void InitSetupCompleteData(SetupCompleteData& data, bool showBack, bool showVerifyPage, bool showSecurityText,
                           const CompletePageFacts& facts);

// Which panes come before the complete page, from the deployment library's two answers.
struct PaneChoice {
    bool pluginPane = false;
    bool restorePane = false;
    bool restoreShowsBack = false;
    bool completeShowsBack = false;
    bool verifyAllowed = false;
};
PaneChoice ChoosePanes(bool pluginDisabled, bool previousDecisions, bool showVerifyPage);

// Walks the panes: Next (1) forward, Back (1029) backward (Back from the first pane ends the
// walk), Close (2) ends it. A pane that cannot be shown (-1) ends the walk, logged, instead of
// being tried again without end; any other result shows the same pane again. Returns the
// result that ended the walk.
int ShowDialogs(const std::vector<IDialog*>& panes);

// The browser that opens the verification page for the install method (letter case ignored).
enum class VerifyBrowser { Chrome, Firefox, InternetExplorer, Default };
VerifyBrowser VerifyBrowserFor(const std::string& method);

// The runtime's home folder as read from the registry, without one trailing backslash.
std::string WithoutTrailingBackslash(const std::string& folder);

// The incomplete page's line: the first "%d" of the string-table text replaced by `code`. The
// text is data, never a printf format.
std::string ErrorCodeText(const std::string& pattern, int code);
