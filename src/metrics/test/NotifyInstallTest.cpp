#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "BuildSettings.h"
#include "base/Prompts.h"
#include "config/InstallConfigData.h"
#include "metrics/MetricsRunValues.h"
#include "metrics/NotifyInstall.h"
#include "metrics/ProductValues.h"
#include "metrics/test/ReportFields.h"
#include "net/test/TestServers.h"
#include "registry/test/RegistryTestRoot.h"
#include "system/SysInfo.h"
#include "system/test/LogTail.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

std::string valueOf(const Fields& fields, const std::string& name) {
    for (const auto& field : fields)
        if (field.first == name) return field.second;
    return "<absent>";
}

std::vector<std::string> namesOf(const Fields& fields) {
    std::vector<std::string> names;
    for (const auto& field : fields) names.push_back(field.first);
    return names;
}

// The report names the installer's own architecture, which is this test program's: the 32-bit
// build reports the latest runtime key as evar33, the 64-bit one the second key as evar34.
const bool kThis32Bit = sizeof(void*) == 4;
const std::string kBits = kThis32Bit ? "32bit" : "64bit";
const std::string kKeyField = kThis32Bit ? "evar33" : "evar34";

const std::vector<std::string> kReportNames = {
    "sc_xml_ver", "reportsuiteid", "visitorid", "prop21", "prop20", "pagename", "evar42", "evar24", "evar25",
    "evar2", "evar15", "evar40", "evar26", "evar27", "evar28", "evar4", "evar5", "evar6", "evar7", "evar8",
    "events", "evar17", "evar18", "evar19", "evar29", "evar30", "evar31", kKeyField, "evar50", "products"};

class NotifyInstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testservers::available()) << "run through tests/net/with-servers.sh";
        testservers::clearRecordedRequests();
        run.metricsUrl = testservers::httpsUrl("/collect");
        run.country = "DE";
        SetInstallStatus(nullptr);
    }
    void TearDown() override { SetInstallStatus(nullptr); }

    void load(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "C:\\qrtoffline.exe");
        ASSERT_EQ(config.LoadConfigSettings(arguments), 0);
    }
    // The fields of the one report the collector received; none when it received nothing.
    Fields sentReport() {
        const auto requests = testservers::recordedRequests();
        if (requests.empty()) return {};
        EXPECT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, "POST");
        EXPECT_EQ(requests[0].userAgent, "qupdate");
        return reportFields(requests[0].body);
    }

    // The product's keys and counters go to a stand-in for HKLM of the test's own.
    RegistryTestRoot root;
    SilentPrompts quiet;
    InstallConfigData config{GetModuleHandleW(nullptr), quiet};
    MetricsRunValues run;
    const std::string key = "1.8.0_20";
    const std::string deployStatus = "YY";
};

InstallOutcome outcomeWith(int exitCode, const std::string& key, const std::string& deployStatus,
                           const MetricsRunValues& run) {
    InstallOutcome outcome;
    outcome.run = run;
    outcome.latestRuntimeKey = &key;
    outcome.exitCode = exitCode;
    outcome.autoUpdateResult = exitCode == 0 ? 0 : -99;
    outcome.previousAutoUpdateVersion = "2.8.45.15";
    outcome.secondKey = &key;
    outcome.deployStatus = &deployStatus;
    return outcome;
}

TEST_F(NotifyInstallTest, ASuccessSendsEveryFieldOnce) {
    load({"/s"});
    LogTail log;
    EXPECT_EQ(NotifyInstall(config, outcomeWith(0, key, deployStatus, run)), 1);
    const Fields fields = sentReport();
    EXPECT_EQ(namesOf(fields), kReportNames);
    std::string visitor;
    ASSERT_TRUE(GetPolicyValue("VisitorId", visitor));
    const Fields fixed = {
        {"sc_xml_ver", "1.0"}, {"reportsuiteid", "kivinstallstat"}, {"visitorid", visitor}, {"prop21", visitor},
        {"prop20", "devreportcode"}, {"pagename", "ic"}, {"evar42", "YY"}, {"evar24", "0"}, {"evar25", "0"},
        {"evar2", "1.8.0_51-b16"}, {"evar15", "1.8.0_51-b16"}, {"evar26", "0"}, {"evar27", "2.8.51.16"},
        {"evar28", "2.8.45.15"}, {"evar4", kThis32Bit ? "i586" : "amd64"}, {"evar5", SysInfo::getProcessorName()},
        {"evar6", SysInfo::getOsName()}, {"evar7", "qoff"}, {"evar8", "DE"}, {"events", "event6,event7"},
        {"evar30", "-1"}, {"evar31", kBits}, {kKeyField, "1.8.0_20"}, {"products", ";qrt|0~" + kBits}};
    for (const auto& field : fixed) EXPECT_EQ(valueOf(fields, field.first), field.second) << field.first;
    EXPECT_EQ(visitor.size() >= 17 && visitor.find('-') != std::string::npos, true) << visitor;
    EXPECT_EQ(valueOf(fields, "evar50").substr(0, 1), "B");
    EXPECT_EQ(valueOf(fields, "evar50").size(), 6u);

    const std::string logged = log.text();
    EXPECT_NE(logged.find("Ping Values: $sc_xml_ver#1.0$reportsuiteid#kivinstallstat"), std::string::npos);
    EXPECT_NE(logged.find("$prop20#$pagename#ic"), std::string::npos);
    EXPECT_EQ(logged.find("devreportcode"), std::string::npos);
}

TEST_F(NotifyInstallTest, InstallStatusDecidesAndIsConsumed) {
    load({"/s"});
    const struct {
        const char* status;
        int exitCode;
        bool sent;
        std::string products;
    } cases[] = {
        {"exists", 1603, true, ";qrt|-128~" + kBits},
        {"exists", 1602, true, ";qrt|-128~" + kBits},
        {"", 1638, true, ";qrt|-128~" + kBits},
        {"", 1603, true, ";qrt|1603~" + kBits},
        {"upgraded", 0, true, ";qrt|0~" + kBits + "upgraded"},
        {"decline", 0, false, ""},
        {"reinstall", 0, false, ""},
    };
    for (const auto& c : cases) {
        testservers::clearRecordedRequests();
        if (*c.status) {
            ASSERT_TRUE(SetInstallStatus(c.status));
        }
        EXPECT_EQ(NotifyInstall(config, outcomeWith(c.exitCode, key, deployStatus, run)), 1) << c.status;
        const Fields fields = sentReport();
        EXPECT_EQ(!fields.empty(), c.sent) << c.status << " " << c.exitCode;
        if (c.sent) {
            EXPECT_EQ(valueOf(fields, "products"), c.products) << c.status << " " << c.exitCode;
        }
        std::string left;
        EXPECT_FALSE(GetProductValue("InstallStatus", left)) << c.status;
    }
}

TEST_F(NotifyInstallTest, AFailedInstallForgetsTheVisitorAndMethod) {
    load({"/s"});
    ASSERT_TRUE(SetPolicyValue("qoff", "Method"));
    EXPECT_EQ(NotifyInstall(config, outcomeWith(1603, key, deployStatus, run)), 1);
    std::string value;
    EXPECT_FALSE(GetPolicyValue("VisitorId", value));
    EXPECT_FALSE(GetPolicyValue("Method", value));
}

// Installed, with files in use until Windows restarts: the visitor stays, the machine is counted,
// and the report names the code itself.
TEST_F(NotifyInstallTest, ARestartRequiredInstallIsReportedAsAnInstall) {
    load({"/s"});
    ASSERT_TRUE(SetPolicyValue("5f3a1c2e-9b8d7e6f", "VisitorId"));
    ASSERT_TRUE(SetPolicyValue("qoff", "Method"));
    EXPECT_EQ(NotifyInstall(config, outcomeWith(3010, key, deployStatus, run)), 1);
    std::string value;
    EXPECT_TRUE(GetPolicyValue("VisitorId", value));
    EXPECT_TRUE(GetPolicyValue("Method", value));
    const Fields fields = sentReport();
    EXPECT_EQ(valueOf(fields, "evar18"), "false");
    EXPECT_EQ(valueOf(fields, "evar17"), "1");
    EXPECT_EQ(valueOf(fields, "products"), ";qrt|3010~" + kBits);
}

TEST_F(NotifyInstallTest, TheCancelReportHasNoRemovalOrStatusValues) {
    load({});
    EXPECT_EQ(NotifyCancelledFolderPage(config, &key, "XX", run), 1);
    const Fields fields = sentReport();
    EXPECT_EQ(namesOf(fields), kReportNames);
    EXPECT_EQ(valueOf(fields, "evar42"), "XX");
    EXPECT_EQ(valueOf(fields, "evar24"), "0");
    EXPECT_EQ(valueOf(fields, "evar25"), "0");
    // The 64-bit report has no second key here; the 32-bit one names the latest runtime key.
    EXPECT_EQ(valueOf(fields, kKeyField), kThis32Bit ? key : "XX");
    EXPECT_EQ(valueOf(fields, "products"), ";qrt|-20~" + kBits);
}

TEST_F(NotifyInstallTest, RemovalSummaryBecomesList1) {
    load({"/s"});
    const std::string summary = "unqrt~-22~1.6.0_45:32;unqrt~0~1.7.0_45:64;uninstaller~ua100~XX";
    InstallOutcome outcome = outcomeWith(0, key, deployStatus, run);
    outcome.removalSummary = &summary;
    LogTail log;
    EXPECT_EQ(NotifyInstall(config, outcome), 1);
    EXPECT_EQ(valueOf(sentReport(), "list1"), summary);
    EXPECT_NE(log.text().find("Quor Removal Tool ping: " + summary), std::string::npos);
}

TEST_F(NotifyInstallTest, ReportSuiteAfterTheCommaWhileThePostGoesToTheWholeUrl) {
    load({"/s"});
    run.metricsUrl = testservers::httpsUrl("/collect,kivinstallstatdev");
    EXPECT_EQ(NotifyInstall(config, outcomeWith(0, key, deployStatus, run)), 1);
    EXPECT_EQ(valueOf(sentReport(), "reportsuiteid"), "kivinstallstatdev");
    EXPECT_EQ(testservers::recordedRequests().at(0).path, "/collect,kivinstallstatdev");
}

TEST_F(NotifyInstallTest, OnlyAllowedHostsReceiveTheReport) {
    load({"/s"});
    const std::string port = testservers::environment("QRT_TEST_HTTPS_PORT");
    const struct {
        std::string url;
        int result;
    } cases[] = {
        {"", 1},
        {"https://127.0.0.1:" + port + "/collect", 1},
        {"https://127.0.0.1:" + port + "/?.x=.localhost/", 1},
        {"https://127.0.0.1:" + port + "/localhost:" + port + "/", 1},
        {"https://127.0.0.1:" + port + "#.localhost/", 1},
        {"https://localhost.127.0.0.1.nip.invalid:" + port + "/", 1},
        {"https://localhost@127.0.0.1:" + port + "/", 1},
        // An allowed host, but the address would log on to it with a user name or password.
        {"https://user@localhost:" + port + "/collect", 1},
        {"https://user:secret@localhost:" + port + "/collect", 1},
        {"https://localhost:" + port + ":x@localhost:" + port + "/collect", 1},
        {"ftp://localhost:" + port + "/", 1},
        // An allowed host over plain http passes the rule and is refused by the connection.
        {testservers::httpUrl("/collect"), 0},
    };
    for (const auto& c : cases) {
        testservers::clearRecordedRequests();
        run.metricsUrl = c.url;
        LogTail log;
        EXPECT_EQ(NotifyInstall(config, outcomeWith(0, key, deployStatus, run)), c.result) << c.url;
        EXPECT_TRUE(testservers::recordedRequests().empty()) << c.url;
        if (c.result == 1) {
            EXPECT_NE(log.text().find("No pings: unallowed url: " + c.url), std::string::npos) << c.url;
        }
    }
}

TEST_F(NotifyInstallTest, DisabledAnalyticsSendNothing) {
    load({"/s", "WEB_ANALYTICS=Disable"});
    LogTail log;
    EXPECT_EQ(NotifyInstall(config, outcomeWith(0, key, deployStatus, run)), 1);
    EXPECT_TRUE(testservers::recordedRequests().empty());
    EXPECT_NE(log.text().find("Pings disabled."), std::string::npos);
}

TEST_F(NotifyInstallTest, ServerFailuresGiveZero) {
    load({"/s"});
    for (const char* path : {"/status?code=500", "/files/missing"}) {
        run.metricsUrl = testservers::httpsUrl(path);
        EXPECT_EQ(NotifyInstall(config, outcomeWith(0, key, deployStatus, run)), 0) << path;
    }
    // Bytes that are no HTTP answer: the library would read them as a body with status 200.
    run.metricsUrl = testservers::httpsUrl("/garbage");
    EXPECT_EQ(NotifyInstall(config, outcomeWith(0, key, deployStatus, run)), 0);
}

// "/redirect" of the test servers, sending to `to` with this status.
std::string redirectTo(const std::string& to, int code) {
    std::string encoded;
    for (unsigned char c : to) {
        char hex[4];
        snprintf(hex, sizeof(hex), "%%%02X", c);
        encoded += isalnum(c) ? std::string(1, static_cast<char>(c)) : std::string(hex);
    }
    return testservers::httpsUrl("/redirect?code=" + std::to_string(code) + "&to=" + encoded);
}

TEST_F(NotifyInstallTest, ARedirectedReportIsNotSent) {
    load({"/s"});
    const std::string port = testservers::environment("QRT_TEST_HTTPS_PORT");
    const std::string elsewhere = "https://127.0.0.1:" + port + "/elsewhere";
    for (const std::string& url : {redirectTo(elsewhere, 302), redirectTo(elsewhere, 307),
                                   redirectTo(testservers::httpsUrl("/collect"), 302)}) {
        testservers::clearRecordedRequests();
        run.metricsUrl = url;
        LogTail log;
        EXPECT_EQ(NotifyInstall(config, outcomeWith(0, key, deployStatus, run)), 0) << url;
        const auto requests = testservers::recordedRequests();
        ASSERT_EQ(requests.size(), 1u) << url;  // the collector's own address only
        EXPECT_EQ(requests[0].method, "POST");
        EXPECT_NE(log.text().find("Redirect not followed: status "), std::string::npos) << url;
        EXPECT_NE(log.text().find(", Location: "), std::string::npos) << url;
    }
}

TEST_F(NotifyInstallTest, TheProductionPasswordGoesOnlyToTheProductionCollector) {
    // The tests' build: the production collector is localhost on the tests' port.
    const std::string production = QRT_METRICS_HOST;
    const std::string port = production.substr(production.find(':') + 1);
    const struct {
        std::string url;
        const char* password;
    } cases[] = {
        {"https://localhost:" + port + "/b/ss", QRT_METRICS_PASSWORD},
        {"https://LocalHost:" + port + "/b/ss", QRT_METRICS_PASSWORD},
        {"https://localhost:" + port + "?x", QRT_METRICS_PASSWORD},
        {"https://localhost/b/ss", "devreportcode"},
        {"https://localhost:1" + port + "/b/ss", "devreportcode"},
        // The text begins with the production address; the connection goes to 127.0.0.1.
        {"https://localhost:" + port + ":x@127.0.0.1:" + port + "/b", "devreportcode"},
        {"https://localhost:" + port + "@127.0.0.1/b", "devreportcode"},
        {"http://localhost:" + port + "/b/ss", "plainreportkey"},
        {"http://localhost:" + port + "/b/ss?https://localhost:" + port, "plainreportkey"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReportPassword(c.url), c.password) << c.url;
}

}  // namespace
