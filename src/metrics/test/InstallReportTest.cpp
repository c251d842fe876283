#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "metrics/InstallReport.h"
#include "metrics/test/ReportFields.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

InstallReport successOn64Bit() {
    InstallReport report;
    report.metricsUrl = "https://metrics.quor.example/b/ss";
    report.visitorId = "5f3a21-c0ffee0f";
    report.reportPassword = "5a3f1c";
    report.hasDeployStatus = true;
    report.deployStatus = "YY";
    report.offeredSponsorCount = -1;
    report.autoUpdateResult = 0;
    report.previousAutoUpdateVersion = "XX";
    report.processorName = "amd64";
    report.osName = "win7";
    report.method = "qoff";
    report.country = "DE";
    report.installAttempts = "1";
    report.machineCounted = "false";
    report.updateCount = "0";
    report.defaultBrowser = 3;
    report.secondKey = "1.8.0_20";
    report.latestRuntimeKey = "1.8.0_20";
    report.chrome = true;
    return report;
}

TEST(InstallReport, SuccessHasEveryFieldInOrder) {
    const Fields expected = {
        {"sc_xml_ver", "1.0"}, {"reportsuiteid", "kivinstallstat"}, {"visitorid", "5f3a21-c0ffee0f"},
        {"prop21", "5f3a21-c0ffee0f"}, {"prop20", "5a3f1c"}, {"pagename", "ic"}, {"evar42", "YY"},
        {"evar24", "0"}, {"evar25", "0"}, {"evar2", "1.8.0_51-b16"}, {"evar15", "1.8.0_51-b16"},
        {"evar40", "-1"}, {"evar26", "0"}, {"evar27", "2.8.51.16"}, {"evar28", "XX"}, {"evar4", "amd64"},
        {"evar5", "amd64"}, {"evar6", "win7"}, {"evar7", "qoff"}, {"evar8", "DE"}, {"events", "event6,event7"},
        {"evar17", "1"}, {"evar18", "false"}, {"evar19", "0"}, {"evar29", "3"}, {"evar30", "-1"},
        {"evar31", "64bit"}, {"evar34", "1.8.0_20"}, {"evar50", "B00100"}, {"products", ";qrt|0~64bit"},
    };
    EXPECT_EQ(reportFields(buildInstallReport(successOn64Bit())), expected);
}

// One row per outcome: what changes against the successful install.
TEST(InstallReport, OutcomesChangeOnlyTheirFields) {
    const struct {
        const char* what;
        void (*change)(InstallReport&);
        Fields changed;  // fields whose value differs, and fields added at the end
    } cases[] = {
        {"failure with a package status",
         [](InstallReport& r) {
             r.exitCode = adjustedExitCode(1603, "");
             r.statusError = 1722;
             r.extendedError = 5;
         },
         {{"evar24", "1722"}, {"evar25", "5"}, {"products", ";qrt|1603~64bit"}}},
        {"1603 with status exists", [](InstallReport& r) {
             r.exitCode = adjustedExitCode(1603, "exists");
             r.installStatus = "exists";
         }, {{"products", ";qrt|-128~64bit"}}},
        {"1638 whatever the status", [](InstallReport& r) { r.exitCode = adjustedExitCode(1638, ""); },
         {{"products", ";qrt|-128~64bit"}}},
        {"another status follows the architecture word", [](InstallReport& r) { r.installStatus = "upgraded"; },
         {{"products", ";qrt|0~64bitupgraded"}}},
        {"a removal summary", [](InstallReport& r) {
             r.hasRemovalSummary = true;
             r.removalSummary = "unqrt~0~1.7.0.45:64;uninstaller~ua100~XX";
         }, {{"list1", "unqrt~0~1.7.0.45:64;uninstaller~ua100~XX"}}},
        {"an empty removal summary", [](InstallReport& r) { r.hasRemovalSummary = true; }, {}},
        {"the cancel report", [](InstallReport& r) {
             r.exitCode = -20;
             r.hasDeployStatus = false;
             r.secondKey.clear();
         }, {{"evar42", "XX"}, {"evar34", "XX"}, {"products", ";qrt|-20~64bit"}}},
        {"a report-suite after the comma", [](InstallReport& r) {
             r.metricsUrl = "https://metrics.quor.example/b/ss,kivinstallstatdev";
         }, {{"reportsuiteid", "kivinstallstatdev"}}},
        {"a hostile status and country stay values", [](InstallReport& r) {
             r.installStatus = "x</products><list1>y";
             r.country = "<>";
         }, {{"evar8", "&lt;&gt;"}, {"products", ";qrt|0~64bitx&lt;/products&gt;&lt;list1&gt;y"}}},
    };
    const Fields base = reportFields(buildInstallReport(successOn64Bit()));
    for (const auto& c : cases) {
        InstallReport report = successOn64Bit();
        c.change(report);
        Fields expected = base;
        for (const auto& field : c.changed) {
            bool replaced = false;
            for (auto& existing : expected)
                if (existing.first == field.first) {
                    existing.second = field.second;
                    replaced = true;
                }
            if (!replaced) expected.push_back(field);
        }
        EXPECT_EQ(reportFields(buildInstallReport(report)), expected) << c.what;
    }
}

TEST(InstallReport, ThirtyTwoBitRunsSendTheLatestKeyOrTheNewestOtherVersion) {
    const struct {
        const char* latestKey;
        const char* written;
    } cases[] = {{"1.8.0_20", "1.8.0_20"}, {"", "1.7.0_80"}, {"7", "1.7.0_80"}, {"NA", "1.7.0_80"}};
    for (const auto& c : cases) {
        InstallReport report = successOn64Bit();
        report.running32Bit = true;
        report.latestRuntimeKey = c.latestKey;
        report.newestOtherVersion = "1.7.0_80";
        const Fields fields = reportFields(buildInstallReport(report));
        EXPECT_EQ(fields[15].second, "i586");
        EXPECT_EQ(fields[26], std::make_pair(std::string("evar31"), std::string("32bit")));
        EXPECT_EQ(fields[27], std::make_pair(std::string("evar33"), std::string(c.written))) << c.latestKey;
        EXPECT_EQ(fields[29].second, ";qrt|0~32bit");
    }
}

ParsedUrl parsed(ParsedUrl::Scheme scheme, const char* host, unsigned port, const char* user = "") {
    ParsedUrl url;
    url.scheme = scheme;
    url.host = host;
    url.port = port;
    url.user = user;
    return url;
}

TEST(InstallReport, PasswordDependsOnTheCollectorTheConnectionReaches) {
    const struct {
        ParsedUrl url;
        const char* productionHost;
        const char* password;
    } cases[] = {
        {parsed(ParsedUrl::kHttps, "metrics.quor.example", 443), "metrics.quor.example", "5a3f1c"},
        {parsed(ParsedUrl::kHttps, "METRICS.Quor.Example", 443), "metrics.quor.example", "5a3f1c"},
        {parsed(ParsedUrl::kHttps, "metrics.quor.example", 443), "metrics.quor.example:443", "5a3f1c"},
        {parsed(ParsedUrl::kHttps, "metrics.quor.example", 8443), "metrics.quor.example", "devreportcode"},
        {parsed(ParsedUrl::kHttps, "metrics.quor.example", 47613), "metrics.quor.example:47613", "5a3f1c"},
        {parsed(ParsedUrl::kHttps, "metrics.quor.example", 443), "metrics.quor.example:47613", "devreportcode"},
        {parsed(ParsedUrl::kHttps, "metrics.quor.example.other.quor.example", 443), "metrics.quor.example",
         "devreportcode"},
        {parsed(ParsedUrl::kHttps, "dev.quor.example", 443), "metrics.quor.example", "devreportcode"},
        // "https://metrics.quor.example:x@dev.quor.example/b" begins with the production address.
        {parsed(ParsedUrl::kHttps, "dev.quor.example", 443, "metrics.quor.example"), "metrics.quor.example",
         "devreportcode"},
        {parsed(ParsedUrl::kHttp, "metrics.quor.example", 80), "metrics.quor.example", "plainreportkey"},
        {parsed(ParsedUrl::kHttp, "metrics.quor.example", 443), "metrics.quor.example", "plainreportkey"},
        {parsed(ParsedUrl::kOther, "", 0), "metrics.quor.example", "plainreportkey"},
        {parsed(ParsedUrl::kHttps, "", 443), "", "devreportcode"},
        {parsed(ParsedUrl::kHttps, "metrics.quor.example", 443), "metrics.quor.example:x", "devreportcode"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reportPassword(c.url, c.productionHost, "5a3f1c"), c.password)
            << c.url.scheme << " " << c.url.host << ":" << c.url.port << " " << c.productionHost;
}

TEST(InstallReport, VisitorIdIsHexWithADashInTheMiddle) {
    EXPECT_EQ(makeVisitorId(0x1a2b, 0x5f00aa11ull), "1a2b5f00-aa110fff");
    EXPECT_EQ(makeVisitorId(0x12345678, 0x15f00aa11ull), "12345678-5f00aa111");
    EXPECT_EQ(makeVisitorId(1, 2), "120ff-ffffff");  // at most eight "f" are added
}

}  // namespace
