/*
 * Checks the summary text that QuorScrubPingData builds after a removal run. Each table row
 * creates a fresh object from a list of installed runtimes and the own runtime, replays the
 * recorded steps on it and compares the resulting text. The own runtime is left out of the text,
 * and the text is empty when the list holds no other runtime. A second test checks that a copy
 * keeps its own state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scrub/QuorScrubPingData.h"

namespace {

using qscrub::QuorScrubPingData;

RuntimeEntry entry(const char* version, int arch) { return RuntimeEntry(QuorVersionDetails(version), arch); }

// The build takes part in telling the own runtime from others: a 64-bit 1.8.0_51 without a build
// counts as another runtime and is listed, as the last table row expects.
const RuntimeEntry kOwn = entry("1.8.0_51-b16", 64);

// What the removal did, as the sequence reports it.
struct Step {
    enum Kind { Kept, Uninstalled, DRS, Ignored, Interrupted } kind;
    // Null for the kinds that concern the whole run; the replay loop reads version and arch only
    // for Kept and Uninstalled.
    const char* version;
    int arch;
    int32_t exitCode;
};

TEST(QuorScrubPingData, SummaryTable) {
    struct Row {
        const char* name;
        std::vector<RuntimeEntry> inventory;
        std::vector<Step> steps;
        const char* summary;
    };
    // The own runtime sits between the two older ones, so leaving it out cannot depend on it being
    // first or last.
    const std::vector<RuntimeEntry> twoOlder = {entry("1.6.0_45", 32), kOwn, entry("1.7.0_45", 64)};
    // Each runtime gives unqrt~code~version:arch, with -22 when no step named it, -20 when kept,
    // and the exit code when a removal was tried. Untouched ones come first, then kept, then
    // tried, whatever the order of the steps: removing 1.6.0_45 and then keeping 1.7.0_45 lists
    // 1.7.0_45 first. In these rows the closing code is ua500 after a failed removal or an
    // interruption, ua102 with DRS, ua101 when the prompt was ignored or everything was kept, and
    // ua100 otherwise.
    const Row rows[] = {
        {"removed one, the other secure", twoOlder, {{Step::Uninstalled, "1.7.0_45", 64, 0}},
         "unqrt~-22~1.6.0_45:32;unqrt~0~1.7.0_45:64;uninstaller~ua100~XX"},
        {"only the own runtime", {kOwn}, {}, ""},
        {"nothing at all", {}, {}, ""},
        {"own runtime with DRS", {kOwn}, {{Step::DRS, nullptr, 0, 0}}, ""},
        {"nothing out of date", twoOlder, {}, "unqrt~-22~1.6.0_45:32;unqrt~-22~1.7.0_45:64;uninstaller~ua100~XX"},
        {"prompt cancelled", twoOlder,
         {{Step::Kept, "1.7.0_45", 64, 0}, {Step::Ignored, nullptr, 0, 0}},
         "unqrt~-22~1.6.0_45:32;unqrt~-20~1.7.0_45:64;uninstaller~ua101~XX"},
        {"everything kept", twoOlder,
         {{Step::Kept, "1.6.0_45", 32, 0}, {Step::Kept, "1.7.0_45", 64, 0}},
         "unqrt~-20~1.6.0_45:32;unqrt~-20~1.7.0_45:64;uninstaller~ua101~XX"},
        {"one kept, one removed", twoOlder,
         {{Step::Kept, "1.6.0_45", 32, 0}, {Step::Uninstalled, "1.7.0_45", 64, 0}},
         "unqrt~-20~1.6.0_45:32;unqrt~0~1.7.0_45:64;uninstaller~ua100~XX"},
        {"failed removal", twoOlder,
         {{Step::Uninstalled, "1.6.0_45", 32, 1603}, {Step::Uninstalled, "1.7.0_45", 64, 0}},
         "unqrt~1603~1.6.0_45:32;unqrt~0~1.7.0_45:64;uninstaller~ua500~XX"},
        {"tool not started", twoOlder, {{Step::Uninstalled, "1.7.0_45", 64, -1}},
         "unqrt~-22~1.6.0_45:32;unqrt~-1~1.7.0_45:64;uninstaller~ua500~XX"},
        {"deployment rule set", twoOlder, {{Step::DRS, nullptr, 0, 0}}, "uninstaller~ua102~XX"},
        {"stopped before anything was removed", twoOlder,
         {{Step::Kept, "1.6.0_45", 32, 0}, {Step::Kept, "1.7.0_45", 64, 0}, {Step::Interrupted, nullptr, 0, 0}},
         "unqrt~-20~1.6.0_45:32;unqrt~-20~1.7.0_45:64;uninstaller~ua500~XX"},
        {"stopped after a successful removal", twoOlder,
         {{Step::Uninstalled, "1.6.0_45", 32, 0}, {Step::Kept, "1.7.0_45", 64, 0}, {Step::Interrupted, nullptr, 0, 0}},
         "unqrt~-20~1.7.0_45:64;unqrt~0~1.6.0_45:32;uninstaller~ua500~XX"},
        {"both architectures of one version",
         {entry("1.7.0_45", 32), entry("1.7.0_45", 64), kOwn},
         {{Step::Uninstalled, "1.7.0_45", 32, 0}},
         "unqrt~-22~1.7.0_45:64;unqrt~0~1.7.0_45:32;uninstaller~ua100~XX"},
        {"own version in the other architecture is available", {entry("1.8.0_51-b16", 32), kOwn}, {},
         "unqrt~-22~1.8.0_51:32;uninstaller~ua100~XX"},
        {"own version registered without its build is available", {entry("1.8.0_51", 64), kOwn}, {},
         "unqrt~-22~1.8.0_51:64;uninstaller~ua100~XX"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QuorScrubPingData data(row.inventory, kOwn);
        for (const Step& step : row.steps) {
            switch (step.kind) {
                case Step::Kept: data.addKeptVersion(entry(step.version, step.arch)); break;
                case Step::Uninstalled: data.addUninstalledVersion(entry(step.version, step.arch), step.exitCode); break;
                case Step::DRS: data.setIsDRS(); break;
                case Step::Ignored: data.setIsIgnoredByUser(); break;
                case Step::Interrupted: data.setIsInterrupted(); break;
            }
        }
        EXPECT_EQ(data.createUninstallPing(), row.summary);
    }
}

TEST(QuorScrubPingData, CopiesAreIndependent) {
    QuorScrubPingData data({entry("1.7.0_45", 64), kOwn}, kOwn);
    // Copied before the step, so it must still report -22 while the changed object reports exit
    // code 0.
    const QuorScrubPingData before = data;
    data.addUninstalledVersion(entry("1.7.0_45", 64), 0);
    EXPECT_EQ(before.createUninstallPing(), "unqrt~-22~1.7.0_45:64;uninstaller~ua100~XX");
    EXPECT_EQ(data.createUninstallPing(), "unqrt~0~1.7.0_45:64;uninstaller~ua100~XX");
    EXPECT_EQ(QuorScrubPingData().createUninstallPing(), "");
}

}  // namespace
