/*
 * Checks the rule for where a request may go, first for host names alone, then for whole addresses
 * with scheme and credentials. Both tables run against the same two domains, and url() fills in
 * the parsed parts directly, so the URL parser plays no role here.
 */
#include <gtest/gtest.h>

#include "net/AllowedHost.h"

namespace {

const std::vector<std::string> kDomains = {"quor.example", "quorsoft.example"};

// A matching ending is not enough. "evilquor.example" lacks the dot before the domain, and the
// rows with "/", "#", "?" or a space do end in ".quor.example" but contain a character that no
// host name has.
TEST(AllowedHost, OnlyConfiguredDomainsAndTheirSubdomainsAreAllowed) {
    const struct {
        const char* host;
        bool allowed;
    } cases[] = {
        {"quor.example", true},
        {"metrics.quor.example", true},
        {"a.b.quorsoft.example", true},
        {"METRICS.Quor.Example", true},
        {"collector.invalid", false},
        {"evilquor.example", false},           // not a subdomain
        {"quor.example.collector.invalid", false},
        {"quor.example.", false},
        {"", false},
        {"metrics.quor.example\\@evil", false},  // characters no host name has
        {"evil.invalid/.quor.example", false},
        {"evil.invalid#.quor.example", false},
        {"evil.invalid?.quor.example", false},
        {"evil.invalid .quor.example", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isAllowedHost(c.host, kDomains), c.allowed) << c.host;
}

// An empty list refuses even a host that the table above accepts, so missing configuration closes
// access.
TEST(AllowedHost, NoDomainsAllowNothing) { EXPECT_FALSE(isAllowedHost("quor.example", {})); }

ParsedUrl url(ParsedUrl::Scheme scheme, const char* host, const char* user = "", const char* password = "") {
    ParsedUrl parsed;
    parsed.scheme = scheme;
    parsed.host = host;
    parsed.port = scheme == ParsedUrl::kHttp ? 80 : 443;
    parsed.user = user;
    parsed.password = password;
    return parsed;
}

// The http rows differ only in `allowHttp`. The kOther and "collector.invalid" rows set it too,
// showing that it loosens nothing else. A user or a password alone is enough for refusal.
TEST(AllowedHost, AddressesNeedTheSchemeAnAllowedHostAndNoCredentials) {
    const struct {
        ParsedUrl url;
        bool allowHttp;
        bool allowed;
    } cases[] = {
        {url(ParsedUrl::kHttps, "metrics.quor.example"), false, true},
        {url(ParsedUrl::kHttp, "metrics.quor.example"), false, false},
        {url(ParsedUrl::kHttp, "metrics.quor.example"), true, true},
        {url(ParsedUrl::kOther, "metrics.quor.example"), true, false},
        {url(ParsedUrl::kHttps, "collector.invalid"), true, false},
        // "https://metrics.quor.example:x@dev.quor.example/": the text names one host, the
        // connection would log on to the other with these credentials.
        {url(ParsedUrl::kHttps, "dev.quor.example", "metrics.quor.example", "x"), false, false},
        {url(ParsedUrl::kHttps, "dev.quor.example", "user"), false, false},
        {url(ParsedUrl::kHttps, "dev.quor.example", "", "secret"), false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isAllowedAddress(c.url, c.allowHttp, kDomains), c.allowed)
            << c.url.scheme << " " << c.url.host << " " << c.url.user << ":" << c.url.password << " " << c.allowHttp;
}

}  // namespace
