#include "removal/RemovalSequence.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/Logger.h"
#include "version/ThisBuild.h"

namespace qscrub {

namespace {

// The record as the sequence writes it, remembering which runtimes it has accounted for (kept
// or attempted), so that a sequence that stops can still account for every other one.
class AccountingRecord : public RemovalRecord {
public:
    explicit AccountingRecord(RemovalRecord& target) : record(target) {}

    void addKeptVersion(const RuntimeEntry& entry) override {
        record.addKeptVersion(entry);
        accounted.push_back(entry);
    }
    void addUninstalledVersion(const RuntimeEntry& entry, int32_t exitCode) override {
        record.addUninstalledVersion(entry, exitCode);
        accounted.push_back(entry);
    }
    void setIsDRS() override { record.setIsDRS(); }
    void setIsIgnoredByUser() override { record.setIsIgnoredByUser(); }
    void setIsInterrupted() override { record.setIsInterrupted(); }

    // The sequence stopped: every offered runtime it has not accounted for was not removed.
    void recordStop(const std::vector<RuntimeEntry>& offered) {
        std::vector<RuntimeEntry> done = accounted;
        for (const RuntimeEntry& entry : offered) {
            const auto found = std::find_if(done.begin(), done.end(),
                                            [&](const RuntimeEntry& e) { return e.isSameRuntime(entry); });
            if (found != done.end()) {
                done.erase(found);
                continue;
            }
            QRT_LOG_INFO("Out-of-date Quor not reached: " << entry.versionText());
            addKeptVersion(entry);
        }
        setIsInterrupted();
    }

private:
    RemovalRecord& record;
    std::vector<RuntimeEntry> accounted;
};

RemovalList makeRemovalList(const std::vector<RuntimeEntry>& outOfDate) {
    RemovalList list;
    for (const RuntimeEntry& entry : outOfDate)
        list.push_back({(entry.flags & RuntimeEntry::kRecommendedForRemoval) != 0, entry});
    return list;
}

// The prompt, and the list as often as the user goes back from it. Returns the list as the user
// confirmed it, or false when the user left without removing anything.
bool chooseVersions(RemovalDialogs& dialogs, const RemovalList& offered, RemovalList& chosen) {
    chosen = offered;
    for (;;) {
        const int answer = dialogs.showPrompt();
        if (answer == RemovalDialogs::kNext) return true;
        if (answer != RemovalDialogs::kLink) return false;
        RemovalList edited = chosen;
        if (dialogs.showVersions(edited) == RemovalDialogs::kNext) {
            chosen = edited;
            return true;
        }
        // Back from the list discards every change made there.
        chosen = offered;
    }
}

// Records the unchecked items as kept; the number of checked ones.
int recordKept(const RemovalList& list, RemovalRecord& record) {
    int checked = 0;
    for (const RemovalItem& item : list) {
        if (item.checked)
            ++checked;
        else
            record.addKeptVersion(item.entry);
    }
    return checked;
}

void showSummary(RemovalDialogs& dialogs, const RemovalList& list) {
    std::vector<RuntimeEntry> removed;
    std::vector<RuntimeEntry> remaining;
    for (const RemovalItem& item : list) {
        if (item.checked) {
            QRT_LOG_INFO("Out-of-date Quor removed: " << item.entry.versionText());
            removed.push_back(item.entry);
        } else {
            QRT_LOG_INFO("Out-of-date Quor remaining: " << item.entry.versionText());
            remaining.push_back(item.entry);
        }
    }
    dialogs.showComplete(removed, remaining);
}

// Runs a page that only tells the user something; a page that fails is logged and changes
// nothing that was done or recorded before it.
template <typename Page>
void showInformation(const char* what, Page page) {
    try {
        page();
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
        QRT_LOG_ERROR("The removal's " << what << " page could not be shown");
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
        QRT_LOG_ERROR("The removal's " << what << " page could not be shown");
    }
}

void showSequence(RemovalMachine& machine, RemovalDialogs& dialogs, const std::vector<RuntimeEntry>& outOfDate,
                  RemovalRecord& record) {
    const RemovalList offered = makeRemovalList(outOfDate);
    RemovalList list;
    if (!chooseVersions(dialogs, offered, list)) {
        for (const RemovalItem& item : list) record.addKeptVersion(item.entry);
        record.setIsIgnoredByUser();
        return;
    }
    const int total = recordKept(list, record);
    if (total == 0) return;
    // The uninstalls run behind the progress page; one that fails leaves its item unchecked, so
    // that it counts among the remaining versions.
    dialogs.openProgress();
    int number = 1;
    for (RemovalItem& item : list) {
        if (!item.checked) continue;
        // The status line only tells the user which runtime is being removed: a page that cannot
        // show it must not leave the chosen runtimes in place.
        showInformation("status", [&] { dialogs.setProgressStatus(item.entry.displayText(), number, total); });
        ++number;
        int32_t exitCode = 0;
        if (machine.uninstall(item.entry, exitCode)) {
            QRT_LOG_INFO("Out-of-date Quor uninstall success: " << item.entry.versionText());
        } else {
            item.checked = false;
            QRT_LOG_ERROR("Out-of-date Quor uninstall error: " << item.entry.versionText());
        }
        record.addUninstalledVersion(item.entry, exitCode);
    }
    // Every chosen uninstall has run and is recorded with its exit code: the pages after it only
    // report, and a failure there does not make the record say the removal was interrupted.
    showInformation("finished progress", [&] {
        if (dialogs.finishProgress() == RemovalDialogs::kLink) showSummary(dialogs, list);
    });
}

}  // namespace

void runSequence(RemovalMachine& machine, RemovalDialogs& dialogs, RemovalRecord& target) {
    AccountingRecord record(target);
    std::vector<RuntimeEntry> outOfDate;
    try {
        outOfDate = machine.findOutOfDate(ThisBuild::kVersion);
        QRT_LOG_INFO("Out-of-date Quor versions detected: " << outOfDate.size());
        if (outOfDate.empty()) return;
        if (machine.deploymentRuleSetPresent()) {
            // The rule set decides, whether or not its page could tell the user so.
            showInformation("rule set", [&] { dialogs.showDrs(outOfDate); });
            QRT_LOG_INFO("DRS detected, skipping out-of-date Quor uninstall");
            record.setIsDRS();
            return;
        }
        showSequence(machine, dialogs, outOfDate, record);
        return;
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
    if (outOfDate.empty()) return;
    // Whatever stopped the sequence, the report must not count an offered runtime as secure.
    try {
        record.recordStop(outOfDate);
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
}

}  // namespace qscrub
