/*
 * Builds the text of the install metrics report from values gathered beforehand.
 * buildInstallReport lets the head and then the tail add their fields to one ReportDocument and
 * returns the finished text. The other functions work out single values, such as the visitor id
 * and the password, which the caller must store in InstallReport before building.
 */
#include "metrics/InstallReport.h"

#include <cstdio>

#include "base/Tstrings.h"
#include "metrics/ReportDocument.h"
#include "version/ThisBuild.h"

std::string reportSuiteId(const std::string& metricsUrl) {
    const size_t comma = metricsUrl.find(',');
    // Everything after the first comma is taken, further commas included; a URL that ends in its
    // comma gives an empty id, not the default.
    return comma == std::string::npos ? std::string("kivinstallstat") : metricsUrl.substr(comma + 1);
}

std::string reportPassword(const ParsedUrl& url, const std::string& productionHost,
                           const std::string& productionPassword) {
    if (url.scheme != ParsedUrl::kHttps) return "plainreportkey";
    const size_t colon = productionHost.find(':');
    // Without a colon the count is npos, so the whole text is the host and the port stays 443.
    const std::string host = productionHost.substr(0, colon);
    unsigned port = 443;
    if (colon != std::string::npos) {
        const std::string digits = productionHost.substr(colon + 1);
        // Checking for one to five digits first means that stoul can neither throw nor overflow; a
        // malformed port rules out the production password.
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
            return "devreportcode";
        port = static_cast<unsigned>(std::stoul(digits));
    }
    // An empty production host must not match a URL whose host is empty too. Host and port both
    // have to agree.
    const bool production = !host.empty() && tstrings::toLower(url.host) == tstrings::toLower(host) && url.port == port;
    return production ? productionPassword : "devreportcode";
}

// The report writes its exit code as it stands, so this has to run before the code is stored
// there. With "exists", 1603 becomes -128; with another status it stays 1603.
int adjustedExitCode(int exitCode, const std::string& installStatus) {
    if (exitCode == 1638 || (installStatus == "exists" && (exitCode == 1603 || exitCode == 1602))) return -128;
    return exitCode;
}

std::string makeVisitorId(uint32_t tickCount, uint64_t secondsSince1970) {
    // Three numbers of at most eight hex digits and the terminator need 25 characters.
    char text[32];
    std::snprintf(text, sizeof(text), "%x%x%x", static_cast<unsigned>(tickCount),
                  static_cast<unsigned>(secondsSince1970 & 0xFFFFFFFFu), static_cast<unsigned>(secondsSince1970 >> 32));
    std::string id = text;
    // The numbers are not zero-padded, so short ids are filled up to 16 characters, but with no
    // more than eight "f". Ticks 0x1234 and seconds 0x65000000 give "1234650000000", then
    // "1234650000000fff", and with the dash "12346500-00000fff".
    if (id.size() < 16) id.append(16 - id.size() > 8 ? 8 : 16 - id.size(), 'f');
    id.insert(id.size() / 2, "-");
    return id;
}

// The visitor id and the version each go out under two field names, so a change to one of them
// belongs in both places.
void writeReportHead(ReportDocument& document, const InstallReport& report) {
    document.add("sc_xml_ver", "1.0");
    document.addText("reportsuiteid", reportSuiteId(report.metricsUrl));
    document.addText("visitorid", report.visitorId);
    document.addText("prop21", report.visitorId);
    document.addText("prop20", report.reportPassword);
    document.add("pagename", "ic");
    document.addText("evar42", report.hasDeployStatus ? report.deployStatus : std::string("XX"));
    document.add("evar24", report.statusError);
    document.add("evar25", report.extendedError);
    document.add("evar2", ThisBuild::kFullVersion);
    document.add("evar15", ThisBuild::kFullVersion);
    document.add("evar40", report.offeredSponsorCount);
    document.add("evar26", report.autoUpdateResult);
    document.add("evar27", ThisBuild::kAutoUpdateVersion);
    document.addText("evar28", report.previousAutoUpdateVersion);
    document.add("evar4", report.running32Bit ? "i586" : "amd64");
    document.add("evar5", report.processorName);
    document.add("evar6", report.osName);
    document.addText("evar7", report.method);
    document.addText("evar8", report.country);
    document.add("events", "event6,event7");
}

void writeReportTail(ReportDocument& document, const InstallReport& report) {
    const char* const bits = report.running32Bit ? "32bit" : "64bit";
    document.addText("evar17", report.installAttempts);
    document.addText("evar18", report.machineCounted);
    document.addText("evar19", report.updateCount);
    document.add("evar29", report.defaultBrowser);
    document.add("evar30", "-1");
    document.add("evar31", bits);
    if (report.running32Bit) {
        const std::string& key = report.latestRuntimeKey;
        // A key of fewer than two characters or "NA" carries no version, so the newest other
        // version is reported instead.
        document.addText("evar33", key.size() < 2 || key == "NA" ? report.newestOtherVersion : key);
    } else {
        document.addText("evar34", report.secondKey.empty() ? std::string("XX") : report.secondKey);
    }
    // One digit each for Internet Explorer, Firefox and Chrome, then a fixed "00": the first and
    // the last present give "B10100".
    document.add("evar50", std::string("B") + (report.internetExplorer ? "1" : "0") + (report.firefox ? "1" : "0") +
                               (report.chrome ? "1" : "0") + "00");
    // Exit code 0 on a 64-bit run gives ";qrt|0~64bit". The status follows without a separator and
    // is cut here on its own, so that the part before it stays whole; "exists" is left out.
    std::string products = ";qrt|" + std::to_string(report.exitCode) + "~" + bits;
    if (!report.installStatus.empty() && report.installStatus != "exists")
        products += ReportDocument::cut(report.installStatus, ReportDocument::kMaxTextValue);
    document.add("products", products);
    if (report.hasRemovalSummary && !report.removalSummary.empty())
        document.addRemovalSummary("list1", report.removalSummary);
}

std::string buildInstallReport(const InstallReport& report) {
    ReportDocument document;
    writeReportHead(document, report);
    writeReportTail(document, report);
    return document.finish();
}
