#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/ParsedUrl.h"

class ReportDocument;

// The fields of the install metrics report, gathered by NotifyInstall, and the rules that turn
// them into the report's text. Nothing here touches the machine.
struct InstallReport {
    std::string metricsUrl;
    std::string visitorId;
    std::string reportPassword;
    // Absent (the cancel report) is written as "XX".
    bool hasDeployStatus = false;
    std::string deployStatus;
    long long statusError = 0;
    long long extendedError = 0;
    int offeredSponsorCount = 0;
    int autoUpdateResult = -99;
    std::string previousAutoUpdateVersion;
    bool running32Bit = false;
    std::string processorName;
    std::string osName;
    std::string method;
    std::string country;
    std::string installAttempts;
    std::string machineCounted;
    std::string updateCount;
    int defaultBrowser = 0;
    // The latest runtime key and the second key; empty when absent.
    std::string latestRuntimeKey;
    std::string secondKey;
    std::string newestOtherVersion;
    bool internetExplorer = false, firefox = false, chrome = false;
    int exitCode = 0;  // after adjustedExitCode
    std::string installStatus;
    bool hasRemovalSummary = false;
    std::string removalSummary;
};

// The text after the first "," of the metrics URL, else "kivinstallstat".
std::string reportSuiteId(const std::string& metricsUrl);
// The report password for the collector at `url`, as the connection splits it: the production
// password only for https to the production collector (`productionHost`: its host, then ":" and
// its port when that is not 443; the host compared without case), "devreportcode" for other https
// addresses, "plainreportkey" otherwise. The URL's text is never compared: its start can name the
// production host while the connection goes elsewhere.
std::string reportPassword(const ParsedUrl& url, const std::string& productionHost,
                           const std::string& productionPassword);
// 1638 always, 1603 and 1602 with the status "exists", are reported as -128.
int adjustedExitCode(int exitCode, const std::string& installStatus);
// A new visitor id from the tick count and the time in seconds since 1970.
std::string makeVisitorId(uint32_t tickCount, uint64_t secondsSince1970);

// Fields 1 to 21, then 22 to 31, of the report.
void writeReportHead(ReportDocument& document, const InstallReport& report);
void writeReportTail(ReportDocument& document, const InstallReport& report);
// The whole document.
std::string buildInstallReport(const InstallReport& report);
