#pragma once

#include <windows.h>

#include <string>

#include "metrics/MetricsRunValues.h"

// The online options step of a run: reads the options document once (the "InstallerXmlURL"
// value of HKLM regnames::kProductKey, else the update server's document of this build), keeps
// its collector address for the metrics report, finds the country, and fetches and checks the
// welcome banner into `bannerFolder` (see VerifiedBanner). `language` is the run's chosen
// language: it picks the options for that language, the banner and the banner's expected digest.
// The document and the banner may be redirected up to three times, only to allowed hosts.
// Nothing here stops the install: an offline machine or a bad answer leaves the values empty.
// `silent` keeps the system's connection dialogs away. The collector address and the country go
// to `run`. Returns 1 when a collector address was found, else 0. A document refused is logged
// at ERROR with the reason (OnlineOptions.h).
int GetOptionsFromXmlIfOnline(std::string& options, HINSTANCE instance, LANGID language,
                              const std::string& bannerFolder, bool silent, MetricsRunValues& run);

// The options document's address: "InstallerXmlURL", else the update server's document of this
// build. Empty when "InstallerXmlURL" is there but too long to read (logged): an administrator's
// address is never replaced by the maker's, so no server is asked.
std::string OptionsDocumentAddress();
