/*
 * Decides whether a parsed URL may be contacted, by its scheme, its lack of credentials and its
 * host.
 */
#include "net/AllowedHost.h"

#include <cctype>

#include "BuildSettings.h"
#include "base/Tstrings.h"

std::vector<std::string> allowedHostDomains() {
    std::vector<std::string> domains;
    for (const std::string& domain : tstrings::split(";", QRT_METRICS_DOMAINS))
        if (!domain.empty()) domains.push_back(tstrings::toLower(domain));
    return domains;
}

bool isAllowedHost(const std::string& host, const std::vector<std::string>& domains) {
    if (host.empty()) return false;
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
    // Only the host is lowered here, so the domains must already be in lower case.
    const std::string lower = tstrings::toLower(host);
    for (const std::string& domain : domains) {
        // An empty domain would otherwise match any host ending in a full stop.
        if (domain.empty()) continue;
        if (lower == domain) return true;
        // With domain "b.c", host "a.b.c" passes because index 5 - 3 - 1 = 1 holds the full stop;
        // "xab.c" has a letter there and fails.
        if (lower.size() > domain.size() + 1 && lower.compare(lower.size() - domain.size(), domain.size(), domain) == 0 &&
            lower[lower.size() - domain.size() - 1] == '.')
            return true;
    }
    return false;
}

bool isAllowedAddress(const ParsedUrl& url, bool allowHttp, const std::vector<std::string>& domains) {
    const bool schemeAllowed = url.scheme == ParsedUrl::kHttps || (allowHttp && url.scheme == ParsedUrl::kHttp);
    return schemeAllowed && !url.hasCredentials() && isAllowedHost(url.host, domains);
}
