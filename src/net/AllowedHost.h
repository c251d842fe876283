#pragma once

#include <string>
#include <vector>

#include "net/ParsedUrl.h"

// Where the install report, the country lookup and every followed redirect may go: a host of
// the configured domains, decided on the URL as the connection's parser splits it.

// The configured domains (build setting, ";"-separated), in lower case.
std::vector<std::string> allowedHostDomains();

// One of the domains, or a host that ends with "." and one of them. Hosts are compared without
// case; a host with any character other than letters, digits, "-" and "." is refused.
bool isAllowedHost(const std::string& host, const std::vector<std::string>& domains);

// An allowed address: https (or plain http when `allowHttp`), no user name or password (they
// would be sent to the host as credentials), and an allowed host. Any port.
bool isAllowedAddress(const ParsedUrl& url, bool allowHttp, const std::vector<std::string>& domains);
