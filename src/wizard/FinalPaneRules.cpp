#include "wizard/FinalPaneRules.h"

#include "base/Logger.h"
#include "base/Tstrings.h"
#include "version/ThisBuild.h"

namespace {

const int kNext = 1;
const int kClose = 2;
const int kBack = 1029;
const int kNotShown = -1;

}  // namespace

void InitSetupCompleteData(SetupCompleteData& data, bool showBack, bool showVerifyPage, bool showSecurityText,
                           const CompletePageFacts& facts) {
    data = SetupCompleteData();
    data.restartBrowser = true;
    data.showBack = showBack;
    data.showSecurityText = showSecurityText;
    data.showWindowsRestart = facts.windowsRestart;
    bool verify = showVerifyPage;
    const bool restarts = ThisBuild::restartsBrowsers(facts.arch);
    if (facts.firefoxRestartRequested && restarts) {
        QRT_LOG_INFO("The Firefox browser restart flag is set");
        data.firefoxRestart = true;
    }
    if (facts.ieRestartRequested && restarts) {
        QRT_LOG_INFO("The IE browser restart flag is set");
        data.ieRestart = true;
    }
    if (facts.windowsRestart) {
        // The Windows restart puts the files in use in place: before it, neither a restarted
        // browser nor the verification page would find the runtime working. The browsers'
        // restart requests are cleared as when the user declines the restart.
        QRT_LOG_INFO("Windows must restart to finish the installation: no browser restart, no verify page");
        verify = false;
    } else if (data.firefoxRestart || data.ieRestart) {
        QRT_LOG_INFO("The browser restart flag is set for the final dialog");
        data.showRestartBrowser = true;
        verify = false;
    }
    if (!ThisBuild::offersVerifyPage(facts.arch)) {
        QRT_LOG_INFO("The installer is 64 bit online, set bShowVerifyPage = FALSE");
        verify = false;
    }
    if (!facts.connected) {
        QRT_LOG_INFO("Internet Connection not available");
        verify = false;
    }
    if (verify) {
        QRT_LOG_INFO("Verify page will be displayed, so show text");
        data.showVerifyText = true;
    }
}

PaneChoice ChoosePanes(bool pluginDisabled, bool previousDecisions, bool showVerifyPage) {
    PaneChoice choice;
    choice.pluginPane = pluginDisabled;
    choice.restorePane = previousDecisions;
    // Back is offered where an earlier page exists: the restore page can follow just the plugin
    // page, the complete page either one.
    choice.restoreShowsBack = pluginDisabled;
    choice.completeShowsBack = pluginDisabled || previousDecisions;
    // With the plugin disabled in browsers, verification is dropped whatever the caller asked.
    choice.verifyAllowed = pluginDisabled ? false : showVerifyPage;
    return choice;
}

int ShowDialogs(const std::vector<IDialog*>& panes) {
    unsigned index = 0;
    // Also the return value for an empty list. Next on the last pane moves index to the list's
    // size and returns 1.
    int result = 0;
    while (index < panes.size()) {
        QRT_LOG_INFO(tstrings::format("ShowDialogs: pane index is %u", index));
        result = panes[index]->show();
        if (result == kNext) {
            ++index;
        } else if (result == kBack) {
            --index;  // from the first pane this wraps past the end, which ends the walk
        } else if (result == kClose) {
            QRT_LOG_INFO("Cancel is pushed, exit ShowDialogs");
            break;
        } else if (result == kNotShown) {
            QRT_LOG_ERROR(tstrings::format("ShowDialogs: pane %u could not be shown, the final pages end", index));
            break;
        }
    }
    return result;
}

VerifyBrowser VerifyBrowserFor(const std::string& method) {
    const std::string lower = tstrings::toLower(method);
    if (lower == "qchrome") return VerifyBrowser::Chrome;
    if (lower == "qxpi") return VerifyBrowser::Firefox;
    if (lower == "qcab") return VerifyBrowser::InternetExplorer;
    return VerifyBrowser::Default;
}

std::string WithoutTrailingBackslash(const std::string& folder) {
    // Removes a single backslash: "C:\Q\" becomes "C:\Q", and a second one before it would stay.
    if (!folder.empty() && folder.back() == '\\') return folder.substr(0, folder.size() - 1);
    return folder;
}

std::string ErrorCodeText(const std::string& pattern, int code) {
    const size_t at = pattern.find("%d");
    if (at == std::string::npos) return pattern;
    // "Error %d." with code 5 gives "Error 5."; a second "%d" would stay as text.
    return pattern.substr(0, at) + std::to_string(code) + pattern.substr(at + 2);
}
