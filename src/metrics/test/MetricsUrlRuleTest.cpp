#include <gtest/gtest.h>

#include "metrics/MetricsUrlRule.h"

namespace {

TEST(MetricsUrlRule, OnlyConfiguredDomainsAndTheirSubdomainsAreAllowed) {
    const std::vector<std::string> domains = {"quor.example", "quorsoft.example"};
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
    for (const auto& c : cases) EXPECT_EQ(isAllowedMetricsHost(c.host, domains), c.allowed) << c.host;
}

TEST(MetricsUrlRule, NoDomainsAllowNothing) { EXPECT_FALSE(isAllowedMetricsHost("quor.example", {})); }

}  // namespace
