#include "wizard/SecurityPrompts.h"

#include <memory>
#include <vector>

#include "BuildSettings.h"
#include "base/Logger.h"
#include "base/ScopeTracer.h"
#include "browsers/BrowserRestart.h"
#include "browsers/Browsers.h"
#include "net/NetUtils.h"
#include "registry/RegKey.h"
#include "registry/RegistryNames.h"
#include "version/ThisBuild.h"
#include "wizard/CQuorPluginDialog.h"
#include "wizard/CRestoreSecurityDialog.h"
#include "wizard/CSetupComplete.h"
#include "wizard/DeployLibLoader.h"

namespace {

struct DeployAnswers {
    bool pluginDisabled = false;
    bool previousDecisions = false;
};

// A library that cannot be loaded counts as two "no" answers.
DeployAnswers askDeployLibrary(const std::string& qrtHome) {
    // Both answers start as false, so a load failure leads to the complete page alone.
    DeployAnswers answers;
    try {
        // The loader lives just inside the try block, so the library is unloaded before any page
        // appears and is loaded afresh when the choice is applied.
        DeployLibLoader loader(qrtHome);
        answers.pluginDisabled = loader.isQuorPluginDisabled();
        answers.previousDecisions = loader.isPreviousSecurityDecisionsExist();
    } catch (const DeployLibLoader::DeployLibLoaderError& error) {
        QRT_LOG_ERROR("DeployLibLoaderError in DeployLibLoader constructor " << error.what());
    }
    return answers;
}

bool hasRestartRequest(const char* name) {
    std::string ignored;
    // The request is the presence of the value: the lookup's success counts and its text is
    // discarded.
    return browsers::GetRegValueOfStringType(name, ignored, regnames::kProductKey);
}

void openVerificationPage(const std::string& method) {
    switch (VerifyBrowserFor(method)) {
        case VerifyBrowser::Chrome: browsers::LaunchChrome(); break;
        case VerifyBrowser::Firefox: browsers::LaunchFirefox(); break;
        case VerifyBrowser::InternetExplorer: browsers::LaunchIE(); break;
        case VerifyBrowser::Default: browsers::launchDefault(QRT_VERIFY_PAGE_URL); break;
    }
}

}  // namespace

void FinishUIInstallationWithSecurityPrompts(HINSTANCE instance, const std::string& installDir, bool showVerifyPage,
                                             bool showSecurityText, const std::string& method,
                                             bool windowsRestart) {
    QRT_TRACE_FUNCTION();
    const std::string qrtHome = installDir.empty() ? GetDefaultQRTInstallLocation() : installDir;
    const DeployAnswers answers = askDeployLibrary(qrtHome);
    const PaneChoice choice = ChoosePanes(answers.pluginDisabled, answers.previousDecisions, showVerifyPage);

    RestoreSecurityData restoreData;
    restoreData.showBack = choice.restoreShowsBack;
    SetupCompleteData completeData;
    InitSetupCompleteData(completeData, choice.completeShowsBack, choice.verifyAllowed, showSecurityText,
                          windowsRestart);

    CQuorPluginDialog pluginPage(instance);
    CRestoreSecurityDialog restorePage(instance, restoreData);
    CSetupComplete completePage(instance, completeData);
    std::vector<IDialog*> panes;
    if (choice.pluginPane) {
        QRT_LOG_INFO("Adding QuorPlugin pane. It will be shown.");
        panes.push_back(&pluginPage);
    }
    if (choice.restorePane) {
        QRT_LOG_INFO("Adding  RestoreSecurity pane. It will be shown.");
        panes.push_back(&restorePage);
    }
    panes.push_back(&completePage);
    QRT_LOG_INFO("The installer will display the Setup Complete dialog");
    ShowDialogs(panes);
    QRT_LOG_INFO("The Setup Complete dialog is closed");

    if (choice.restorePane) ProcessRestoreSecurityData(qrtHome, restoreData);
    ProcessSetupCompleteData(completeData, method);
}

void InitSetupCompleteData(SetupCompleteData& data, bool showBack, bool showVerifyPage, bool showSecurityText,
                           bool windowsRestart) {
    CompletePageFacts facts;
    facts.windowsRestart = windowsRestart;
    facts.firefoxRestartRequested = hasRestartRequest(regnames::kFirefoxRestart);
    facts.ieRestartRequested = hasRestartRequest(regnames::kIeRestart);
    facts.arch = ThisBuild::arch();
    facts.connected = NetUtils::isConnected();
    InitSetupCompleteData(data, showBack, showVerifyPage, showSecurityText, facts);
}

void ProcessSetupCompleteData(const SetupCompleteData& data, const std::string& method) {
    QRT_TRACE_FUNCTION();
    // Both flags are needed: restartBrowser is true by default, even when no restart was offered
    // on the page.
    if (data.showRestartBrowser && data.restartBrowser) {
        QRT_LOG_INFO("The installer will restart browser");
        browsers::BrowserRestart(ThisBuild::arch());
    } else {
        // With the restart declined, the stored requests are withdrawn, so that a later run does
        // not find them and offer the restart again. The flags are set just for requests that were
        // found and taken up, so others are left alone.
        if (data.ieRestart) browsers::ClearRestartRequest(regnames::kIeRestart);
        if (data.firefoxRestart) browsers::ClearRestartRequest(regnames::kFirefoxRestart);
    }
    // Not reached with a true flag after a pending restart, because InitSetupCompleteData drops
    // verification in that case.
    if (data.showVerifyText) openVerificationPage(method);
}

void ProcessRestoreSecurityData(const std::string& qrtHome, const RestoreSecurityData& data) {
    QRT_TRACE_FUNCTION();
    try {
        DeployLibLoader loader(qrtHome);
        // A ticked box clears the decisions (query 3, with 30 in the value field), an unticked one
        // resets them (query 4). The outcome is logged by the loader and not reported to the
        // caller, so a failure here does not stop the install from finishing.
        if (data.restorePrompts) {
            QRT_LOG_INFO("Checkbox for restoreSecurityPrompts is selected. Calling deploy to "
                         "doClearUserPreviousDecisions...");
            loader.doClearUserPreviousDecisions();
        } else {
            QRT_LOG_INFO("Checkbox for restoreSecurityPrompts is NOT selected. Calling deploy to "
                         "doResetUserPreviousDecisions...");
            loader.doResetUserPreviousDecisions();
        }
    } catch (const DeployLibLoader::DeployLibLoaderError& error) {
        QRT_LOG_ERROR("DeployLibLoaderError in DeployLibLoader constructor " << error.what());
    }
}

std::string GetDefaultQRTInstallLocation() {
    std::string home;
    // Callers must be ready for an empty result, which is how a missing runtime is reported here.
    if (FindQuorHome(home)) return home;
    QRT_LOG_ERROR("Cannot determine QuorHome");
    return std::string();
}

// The shortened text is not written back: the value belongs to the runtime package, which
// removes it again on uninstall, and only this run's caller needs the shorter form.
bool FindQuorHome(std::string& home) {
    // A pointer lets the key be opened inside the try block and used after it. Each of the three
    // steps has a block of its own, so the log shows which one failed.
    std::unique_ptr<RegKey> runtimes;
    try {
        runtimes.reset(new RegKey(RegKey::open(RegKey::hklm(), regnames::kRuntimeKey)));
    } catch (const std::exception&) {
        QRT_LOG_INFO("ERROR: FindQuorHome Open(QRTMAINKEY) failed.");
        return false;
    }
    std::unique_ptr<RegKey> version;
    try {
        // Opened relative to the runtimes key, which therefore has to be opened first.
        version.reset(new RegKey(RegKey::open(*runtimes, ThisBuild::kVersion)));
    } catch (const std::exception&) {
        QRT_LOG_INFO("ERROR: FindQuorHome Open(version) failed.");
        return false;
    }
    try {
        // The assignment happens after the query has succeeded, so home keeps its former value on
        // every failure path.
        home = WithoutTrailingBackslash(version->queryString("QuorHome"));
    } catch (const std::exception&) {
        QRT_LOG_INFO("ERROR: FindQuorHome QueryStringValue(QuorHome) failed.");
        return false;
    }
    return true;
}

void ShowSetupCompleteForTest(HINSTANCE instance, bool showVerifyPage) {
    SetupCompleteData data;
    InitSetupCompleteData(data, true, showVerifyPage, true, true);
    CSetupComplete(instance, data).show();
    ProcessSetupCompleteData(data, "");
}
