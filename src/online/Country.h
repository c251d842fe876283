#pragma once

#include <string>

// The user's two-letter country for the metrics report, into `country`: the update
// policy's stored "Country", else the lookup service's `COUNTRY` header, which is then stored.
// The lookup goes only to an allowed address without credentials and follows no redirect; only
// two ASCII letters count as a country. `interactive` allows the system's connection dialogs
// (never in a silent run). True when a country was found; otherwise the country stays "YY".
// Never throws.
bool GetCountry(const std::string& serverAddress, bool interactive, std::string& country);

// The stored "Country" when it is a country (two ASCII letters); anything else an older installer
// stored is ignored (logged), so that the caller looks the country up again.
bool ReadStoredCountry(std::string& country);
