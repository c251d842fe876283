#pragma once

#include <string>

#include "metrics/MetricsRunValues.h"

class InstallConfigData;

// The inputs of one install metrics report; the optional ones are null when absent (the cancel
// report of the destination-folder page has no second key, deploy status or removal summary).
struct InstallOutcome {
    const std::string* latestRuntimeKey = nullptr;
    int exitCode = 0;
    int autoUpdateResult = -99;
    std::string previousAutoUpdateVersion = "XX";
    const std::string* secondKey = nullptr;
    const std::string* deployStatus = nullptr;
    long long statusError = 0;
    long long extendedError = 0;
    // The removal sequence's summary (its "list1" text), when the sequence ran.
    const std::string* removalSummary = nullptr;
    // The collector's address, the country and the method of the run.
    MetricsRunValues run;
};

// Reports the run's outcome to the collector named by the online options, when the
// configuration allows it and the address is an allowed one: 1 when nothing was sent, else the
// result of SendHeadRequest. Consumes "InstallStatus" and updates the install counters. The
// system's connection dialogs are allowed only in a run that is not silent. Never throws.
int NotifyInstall(const InstallConfigData& config, const InstallOutcome& outcome);

// The report of a cancelled destination-folder page: exit code -20, no removal summary.
int NotifyCancelledFolderPage(const InstallConfigData& config, const std::string* latestRuntimeKey,
                              const std::string& previousAutoUpdateVersion, const MetricsRunValues& run);

// The report password for the collector at `url` (see reportPassword) with the build's
// production collector. Throws as the connection does for a URL it cannot split.
std::string ReportPassword(const std::string& url);

// POSTs the document to the collector at `url`: 1 when the request completed with status 200, else 0
// (logged). A redirect is a failure: the report goes to the checked address or nowhere. Logs the sent values (without the report password) in both cases.
int SendHeadRequest(const std::string& url, const std::string& request, bool interactive);

// The INFO line "Ping Values: $name#value..." of a report, with the report password blanked.
void LogHeadRequestBuffer(const std::string& request);
