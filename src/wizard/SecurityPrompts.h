#pragma once

#include <windows.h>

#include <string>

#include "wizard/FinalPaneRules.h"

// The end of a successful interactive install: asks the installed runtime's deployment library
// whether runtime content is disabled in browsers and whether the user stored security
// decisions, walks the panes that follow from the answers (plug-in disabled, restore prompts,
// complete), then applies the user's choices: the stored decisions cleared or reset, browsers
// restarted or the restart requests cleared, the verification page opened.

// `installDir` may be empty (the runtime's registered home is used); `method` is the install
// method name (for example "qchrome"), which picks the browser of the verification page;
// `windowsRestart` adds the complete page's line that Windows must restart to finish, and then no
// browser is restarted and no verification page opened.
void FinishUIInstallationWithSecurityPrompts(HINSTANCE instance, const std::string& installDir, bool showVerifyPage,
                                             bool showSecurityText, const std::string& method,
                                             bool windowsRestart = false);

// Fills `data` from the machine: the restart requests, the installer's bitness, the connection;
// `windowsRestart` as the run gives it.
void InitSetupCompleteData(SetupCompleteData& data, bool showBack, bool showVerifyPage, bool showSecurityText,
                           bool windowsRestart);

// Restarts browsers or clears the requests, and opens the verification page, as the complete
// page left `data`.
void ProcessSetupCompleteData(const SetupCompleteData& data, const std::string& method);

// Clears (box checked) or resets the stored security decisions through the deployment library
// of `qrtHome`; failures are logged only.
void ProcessRestoreSecurityData(const std::string& qrtHome, const RestoreSecurityData& data);

// The registered home folder of this runtime version without a trailing backslash, or empty
// (logged). The registry value itself is left as the runtime package wrote it.
std::string GetDefaultQRTInstallLocation();
bool FindQuorHome(std::string& home);

// TEST_FINAL_DIALOG: the complete page alone, with Back, the security text and the line that
// Windows must restart (so without the verification text), then its outcome.
void ShowSetupCompleteForTest(HINSTANCE instance, bool showVerifyPage);
