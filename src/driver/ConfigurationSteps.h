#pragma once

#include <windows.h>

#include <string>

#include "config/InstallConfigData.h"
#include "msi/InstallAction.h"

// The steps of a run that turn the loaded configuration into the run's choices.

// The default locale's language, or the one "/lang" names when it is supported; an
// unsupported "/lang" is logged and changes nothing.
unsigned short ChooseUserInterfaceLanguage(const InstallConfigData& config);

// Any language but English selects the package's language transform of that id (":1031").
void SelectLanguageTransform(unsigned short langId, msi::InstallAction& action);

// A non-empty COUNTRYOVERRIDE becomes the update policy value "Country"; an empty one writes
// nothing. A value that cannot be written is logged and the run goes on without it: false.
bool ApplyCountryOverride(const InstallConfigData& config);
