/*
 * Builds the ping data from the installed runtimes and lets the three-argument runSequence fill it
 * through a record while it works on this machine.
 */
#include "removal/QuorScrubSequence.h"

#include "removal/PingDataRecord.h"
#include "removal/RemovalSequence.h"
#include "removal/SystemRemovalMachine.h"
#include "scrub/RuntimeInventory.h"
#include "version/ThisBuild.h"

namespace qscrub {

QuorScrubPingData runSequence(RemovalDialogs& dialogs) {
    const std::vector<RuntimeEntry> installed = RuntimeInventory::listInstalled();
    QuorScrubPingData data(installed, RuntimeInventory::installerEntry(ThisBuild::kFullVersion));
    SystemRemovalMachine machine;
    // The record holds a reference to data, so data is declared before it and returned only after
    // the sequence has written to it.
    PingDataRecord record(data);
    runSequence(machine, dialogs, record);
    return data;
}

}  // namespace qscrub
