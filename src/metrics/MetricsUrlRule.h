#pragma once

#include <string>
#include <vector>

// Where the install report and the country lookup may go. The decision is made on the host that
// the connection itself will contact (as the URL parser returns it), never on text found
// elsewhere in the URL: an allowed host is one of the configured domains, or ends with "." and
// one of them. Any port is allowed.

// The configured domains (build setting, ";"-separated).
std::vector<std::string> allowedMetricsDomains();

// The host rule alone. Hosts are compared without case; a host with any character other than
// letters, digits, "-" and "." is refused.
bool isAllowedMetricsHost(const std::string& host, const std::vector<std::string>& domains);

#ifdef _WIN32
// Cracks the URL as the connection does and applies the host rule to an http or https URL.
// Never throws: an unusable URL is not allowed.
bool IsAllowedMetricsUrl(const std::string& url);
#endif
