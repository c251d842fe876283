#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "RuntimeEntry.h"

namespace qscrub {

// What the out-of-date removal found and did, for the install report's "list1" field: the other
// runtimes installed, those the user kept, each attempted removal with its exit code, and
// whether the removal was skipped (deployment rule set), abandoned by the user, or stopped by a
// failure before it ended. A value type.
class QuorScrubPingData {
public:
    struct Uninstalled {
        RuntimeEntry entry;
        int32_t exitCode;
    };

    QuorScrubPingData() = default;
    // Every inventory entry that is not the same runtime as `own` becomes available.
    QuorScrubPingData(const std::vector<RuntimeEntry>& inventory, const RuntimeEntry& own);

    void addKeptVersion(const RuntimeEntry& entry);
    void addAvailableVersion(const RuntimeEntry& entry);
    void addUninstalledVersion(const RuntimeEntry& entry, int32_t exitCode);
    void setIsDRS();
    void setIsIgnoredByUser();
    // The sequence stopped on a failure after the out-of-date runtimes were known; the summary's
    // status is then "ua500", the only failure the collector knows.
    void setIsInterrupted();

    // The available entries that are the same runtime as no kept and no attempted entry.
    std::vector<RuntimeEntry> calculateSecureVersions() const;

    // "unqrt~<code>~<version>:<arch>;" lines followed by "uninstaller~<status>~XX"; empty when no
    // other runtime is installed.
    std::string createUninstallPing() const;

    const std::vector<RuntimeEntry>& kept() const { return kept_; }
    const std::vector<RuntimeEntry>& available() const { return available_; }
    const std::vector<Uninstalled>& uninstalled() const { return uninstalled_; }
    bool isDRS() const { return isDRS_; }
    bool isIgnoredByUser() const { return isIgnoredByUser_; }
    bool isInterrupted() const { return isInterrupted_; }

private:
    std::vector<RuntimeEntry> kept_;
    std::vector<RuntimeEntry> available_;
    std::vector<Uninstalled> uninstalled_;
    bool isDRS_ = false;
    bool isIgnoredByUser_ = false;
    bool isInterrupted_ = false;
};

}  // namespace qscrub
