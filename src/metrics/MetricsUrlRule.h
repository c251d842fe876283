#pragma once

#include <string>

// Whether the install report and the country lookup may go to `url`: the allowed-address rule
// of net/AllowedHost.h (plain http included: the report's connection refuses it later) on the
// URL as the connection splits it. Never throws: an unusable URL is not allowed.
bool IsAllowedMetricsUrl(const std::string& url);
