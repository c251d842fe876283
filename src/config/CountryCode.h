#pragma once

#include <string>

// The country an install names: the COUNTRYOVERRIDE key, the update policy's stored "Country"
// and the lookup service's answer. It goes into the machine's policy key and into the install
// report as it stands, so only two ASCII letters count (no markup, no control characters, no
// bytes of another code page); letter case is kept as given.
bool isCountryCode(const std::string& value);
