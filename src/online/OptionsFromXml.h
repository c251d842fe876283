#pragma once

#include <windows.h>

#include <string>

// The online options step of a run: reads the options document once (the "InstallerXmlURL"
// value of HKLM "Software\QuorSoft", else the update server's document of this build), keeps
// its collector address for the metrics report, finds the country, and fetches and checks the
// welcome banner into `bannerFolder` (see VerifiedBanner). Nothing here stops the install: an
// offline machine or a bad answer leaves the values empty. `silent` keeps the system's
// connection dialogs away. Returns 1 when a collector address was found, else 0.
int GetOptionsFromXmlIfOnline(std::string& options, HINSTANCE instance, const std::string& languageCode,
                              const std::string& bannerFolder, bool silent);

// The options document's address.
std::string OptionsDocumentAddress();
