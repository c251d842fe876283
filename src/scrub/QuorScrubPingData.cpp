/*
 * Turns the outcome of the out-of-date removal into one status text. The constructor seeds the
 * available list, the add and set calls append to the lists or raise flags, and
 * createUninstallPing reads that state without changing it. Runtimes that were neither kept nor
 * attempted are not recorded as such: calculateSecureVersions finds them by subtraction when the
 * text is built, so the ping belongs after the last recorded event.
 */
#include "QuorScrubPingData.h"

#include <algorithm>

#include "base/Logger.h"

namespace qscrub {

namespace {

bool containsRuntime(const std::vector<RuntimeEntry>& list, const RuntimeEntry& entry) {
    return std::any_of(list.begin(), list.end(), [&](const RuntimeEntry& e) { return e.isSameRuntime(entry); });
}

// Code -20 for 1.7.0_45 on 64 bits gives "unqrt~-20~1.7.0_45:64;". The version text has no build,
// so two builds of one update give the same line.
std::string versionLine(const std::string& code, const RuntimeEntry& entry) {
    return "unqrt~" + code + "~" + entry.versionText() + ":" + std::to_string(entry.arch) + ";";
}

std::string statusItem(const char* status) { return std::string("uninstaller~") + status + "~XX"; }

}  // namespace

QuorScrubPingData::QuorScrubPingData(const std::vector<RuntimeEntry>& inventory, const RuntimeEntry& own) {
    QRT_LOG_TRACE("QuorScrubPingData: excluding current version " << own.displayText());
    // The comparison covers the build too, so the installer's update registered with another
    // build, or for the other architecture, stays in the list.
    for (const RuntimeEntry& entry : inventory)
        if (!entry.isSameRuntime(own)) addAvailableVersion(entry);
}

void QuorScrubPingData::addKeptVersion(const RuntimeEntry& entry) {
    QRT_LOG_INFO("QuorScrubPingData: Adding kept Version: " << entry.displayText());
    kept_.push_back(entry);
}

void QuorScrubPingData::addAvailableVersion(const RuntimeEntry& entry) {
    QRT_LOG_INFO("QuorScrubPingData: Adding available Version: " << entry.displayText());
    available_.push_back(entry);
}

void QuorScrubPingData::addUninstalledVersion(const RuntimeEntry& entry, int32_t exitCode) {
    QRT_LOG_INFO("QuorScrubPingData: Adding Uninstall result for Version: " << entry.displayText() << "; exitCode is "
                                                                            << exitCode);
    uninstalled_.push_back(Uninstalled{entry, exitCode});
}

void QuorScrubPingData::setIsDRS() {
    QRT_LOG_INFO("QuorScrubPingData: Setting isDrs to: " << 1);
    isDRS_ = true;
}

void QuorScrubPingData::setIsIgnoredByUser() {
    QRT_LOG_INFO("QuorScrubPingData: Setting isIgnoredByUser to: " << 1);
    isIgnoredByUser_ = true;
}

void QuorScrubPingData::setIsInterrupted() {
    QRT_LOG_INFO("QuorScrubPingData: Setting isInterrupted to: " << 1);
    isInterrupted_ = true;
}

std::vector<RuntimeEntry> QuorScrubPingData::calculateSecureVersions() const {
    std::vector<RuntimeEntry> attempted;
    for (const Uninstalled& item : uninstalled_) attempted.push_back(item.entry);
    std::vector<RuntimeEntry> secure;
    for (const RuntimeEntry& entry : available_) {
        // An attempt counts whatever its exit code, so a failed removal does not get a -22 line as
        // well.
        if (containsRuntime(kept_, entry) || containsRuntime(attempted, entry)) continue;
        QRT_LOG_INFO("QuorScrubPingData: Adding secure Version: " << entry.displayText());
        secure.push_back(entry);
    }
    return secure;
}

std::string QuorScrubPingData::createUninstallPing() const {
    if (available_.empty()) return std::string();
    // Takes precedence over the lists and the other flags: the status goes out with no version
    // lines.
    if (isDRS_) {
        QRT_LOG_INFO("DRS file is found on machine");
        return statusItem("ua102");
    }
    const std::vector<RuntimeEntry> secure = calculateSecureVersions();
    QRT_LOG_INFO("1: " << secure.size());
    std::string summary;
    for (const RuntimeEntry& entry : secure) summary += versionLine("-22", entry);
    for (const RuntimeEntry& entry : kept_) summary += versionLine("-20", entry);
    // A stopped sequence is a failure even when the user had not yet chosen anything.
    if (!isInterrupted_ && (isIgnoredByUser_ || (!kept_.empty() && uninstalled_.empty()))) {
        // With 1.7.0_45 (64-bit) as the one other runtime, keeping it gives
        // "unqrt~-20~1.7.0_45:64;uninstaller~ua101~XX".
        QRT_LOG_INFO("User cancelled qrt uninstallation");
        return summary + statusItem("ua101");
    }
    QRT_LOG_INFO("Some QRTs were uninstalled");
    bool anyFailed = false;
    for (const Uninstalled& item : uninstalled_) {
        summary += versionLine(std::to_string(item.exitCode), item.entry);
        anyFailed = anyFailed || item.exitCode != 0;
    }
    // Exit codes 0 and 1603 together give ua500, since one nonzero code marks the whole run; an
    // interrupted run gives it even with no attempts.
    return summary + statusItem(anyFailed || isInterrupted_ ? "ua500" : "ua100");
}

}  // namespace qscrub
