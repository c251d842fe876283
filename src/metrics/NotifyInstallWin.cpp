#include "metrics/NotifyInstall.h"

#include <windows.h>

#include <ctime>

#include "BuildSettings.h"
#include "base/InstallResult.h"
#include "base/Logger.h"
#include "browsers/Browsers.h"
#include "config/InstallConfigData.h"
#include "metrics/DefaultBrowserCode.h"
#include "metrics/InstallReport.h"
#include "metrics/LatestQrtKey.h"
#include "metrics/MetricsRunValues.h"
#include "metrics/MetricsUrlRule.h"
#include "metrics/ProductValues.h"
#include "metrics/QrtMetrics.h"
#include "metrics/ReportDocument.h"
#include "net/HttpConnection.h"
#include "registry/RegistryNames.h"
#include "system/SysInfo.h"
#include "version/ThisBuild.h"

namespace {

const int kCancelledFolderPage = -20;

// Lines that the log readers expect under the name of the sending routine.
void logAs(int level, const char* function, const std::string& text) {
    // The file and line logged are those of this helper; only the function name comes from the
    // caller.
    if (Logger::instance().isLoggable(level))
        Logger::instance().write(level, text, SourceLocation{__FILE__, static_cast<unsigned>(__LINE__), function});
}

// Computed at the first report of the process; a second report reuses them, even after a
// failed install has deleted the stored visitor id.
struct ProcessReportValues {
    bool ready = false;
    std::string visitorId;
    std::string newestOtherVersion;
};

// A stored id is kept when it has 16 to 31 characters; otherwise a new one is made from the tick
// count and the time. The result of the write is ignored, so the report uses the new id even if it
// could not be stored.
std::string ensureVisitorId() {
    std::string stored;
    if (GetPolicyValue("VisitorId", stored) && stored.size() >= 16 && stored.size() < 32) return stored;
    const std::string id = makeVisitorId(GetTickCount(), static_cast<uint64_t>(std::time(nullptr)));
    SetPolicyValue(id.c_str(), "VisitorId");
    return id;
}

const ProcessReportValues& processReportValues() {
    static ProcessReportValues values;
    if (!values.ready) {
        values.visitorId = ensureVisitorId();
        if (!GetLatestQrtKey(ThisBuild::arch(), values.newestOtherVersion)) values.newestOtherVersion = "XX";
        // Set last, so that an exception in the lines above leaves the values to be computed again
        // at the next call.
        values.ready = true;
    }
    return values;
}

// Has one-time effects: GetOfferedSponsorCount deletes the counter it reads, and the first call
// may store a visitor id. ReportPassword splits the URL and may throw, which ends the whole
// report.
InstallReport reportHead(const InstallOutcome& outcome, const std::string& url) {
    const MetricsRunValues& run = outcome.run;
    const ProcessReportValues& process = processReportValues();
    InstallReport report;
    report.metricsUrl = url;
    report.visitorId = process.visitorId;
    report.newestOtherVersion = process.newestOtherVersion;
    report.reportPassword = ReportPassword(url);
    report.hasDeployStatus = outcome.deployStatus != nullptr;
    if (outcome.deployStatus) report.deployStatus = *outcome.deployStatus;
    report.statusError = outcome.statusError;
    report.extendedError = outcome.extendedError;
    report.offeredSponsorCount = GetOfferedSponsorCount();
    report.autoUpdateResult = outcome.autoUpdateResult;
    report.previousAutoUpdateVersion = outcome.previousAutoUpdateVersion;
    report.running32Bit = IsRunning32Bit();
    report.processorName = SysInfo::getProcessorName();
    report.osName = SysInfo::getOsName();
    report.method = run.method;
    report.country = run.country;
    return report;
}

// Must follow reportHead and the exit code adjustment: the counters depend on report.exitCode and
// the browser checks on report.running32Bit. A null key leaves the report's own default.
void addCountersAndMachine(InstallReport& report, const InstallOutcome& outcome) {
    const UpdatedQrtMetrics counters = GetUpdatedQrtMetrics(report.exitCode);
    report.installAttempts = counters.installAttempts;
    report.machineCounted = counters.machineCounted;
    report.updateCount = counters.updateCount;
    report.defaultBrowser = DefaultBrowserCode();
    if (outcome.latestRuntimeKey) report.latestRuntimeKey = *outcome.latestRuntimeKey;
    if (outcome.secondKey) report.secondKey = *outcome.secondKey;
    report.internetExplorer = browsers::isInstalled(report.running32Bit, browsers::kInternetExplorer);
    report.firefox = browsers::isInstalled(report.running32Bit, browsers::kFirefox);
    report.chrome = browsers::isInstalled(report.running32Bit, browsers::kChrome);
}

int notify(const InstallConfigData& config, const InstallOutcome& outcome) {
    if (!config.GetBoolSetting(BoolKey::WebAnalytics)) {
        logit("Pings disabled.");
        return 1;
    }
    logit("Pings enabled");
    const std::string url = outcome.run.metricsUrl;
    if (url.empty() || !IsAllowedMetricsUrl(url)) {
        logAs(kLogError, "SendHeadRequest", "No pings: unallowed url: " + url);
        return 1;
    }
    InstallReport report = reportHead(outcome, url);
    ReportDocument document;
    writeReportHead(document, report);

    std::string status;
    if (!GetProductValue(regnames::kInstallStatus, status)) status.clear();
    SetInstallStatus(nullptr);
    if (status == "reinstall") {
        logAs(kLogInfo, "SendHeadRequest", "No pings: reinstall");
        return 1;
    }
    report.exitCode = adjustedExitCode(outcome.exitCode, status);
    report.installStatus = status;
    // The report still names the code itself: 3010 says that the install waits for a restart.
    if (!installresult::isInstalled(report.exitCode) || status == "decline") {
        SetPolicyValue(nullptr, "VisitorId");
        SetPolicyValue(nullptr, "Method");
    }
    addCountersAndMachine(report, outcome);
    if (status == "decline") {
        logAs(kLogInfo, "SendHeadRequest", "No pings: decline");
        return 1;
    }
    if (outcome.removalSummary) {
        report.hasRemovalSummary = true;
        report.removalSummary = *outcome.removalSummary;
        QRT_LOG_INFO("Quor Removal Tool ping: " << report.removalSummary);
    }
    writeReportTail(document, report);
    return SendHeadRequest(url, document.finish(), !config.IsSilentInstall());
}

}  // namespace

int NotifyInstall(const InstallConfigData& config, const InstallOutcome& outcome) {
    try {
        return notify(config, outcome);
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
    return 0;
}

int NotifyCancelledFolderPage(const InstallConfigData& config, const std::string* latestRuntimeKey,
                              const std::string& previousAutoUpdateVersion, const MetricsRunValues& run) {
    // Fields not set here keep their defaults, such as autoUpdateResult -99 and the null pointers.
    InstallOutcome outcome;
    outcome.run = run;
    outcome.latestRuntimeKey = latestRuntimeKey;
    outcome.exitCode = kCancelledFolderPage;
    outcome.previousAutoUpdateVersion = previousAutoUpdateVersion;
    return NotifyInstall(config, outcome);
}

std::string ReportPassword(const std::string& url) {
    return reportPassword(HttpConnection::parseUrl(url), QRT_METRICS_HOST, QRT_METRICS_PASSWORD);
}

int SendHeadRequest(const std::string& url, const std::string& request, bool interactive) {
    int result = 0;
    try {
        HttpConnection connection(url);
        connection.userAgent = "qupdate";
        connection.method = HttpConnection::POST;
        connection.body = request;
        connection.interactive = interactive;
        connection.connect(true).contentAsText();
        // Reached only when the reply was read without an exception; otherwise the result stays 0.
        result = 1;
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
    LogHeadRequestBuffer(request);
    return result;
}

void LogHeadRequestBuffer(const std::string& request) {
    logAs(kLogInfo, "LogHeadRequestBuffer", "Ping Values: " + ReportDocument::pingValues(request));
}
