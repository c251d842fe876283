#pragma once

#include "removal/RemovalDialogs.h"
#include "removal/RemovalMachine.h"
#include "removal/RemovalRecord.h"

namespace qscrub {

// The removal of out-of-date runtimes from the moment the installed ones are known: finds the
// out-of-date ones, shows only the deployment rule set's page when that file exists, otherwise
// walks the user through the prompt, the list, the progress page and the summary, uninstalls
// what the user chose and writes every decision into `record`. Never throws: a failure (no
// network, a page that does not load) is logged and ends the sequence with what `record`
// holds by then, so that the install it follows is never affected.
void runSequence(RemovalMachine& machine, RemovalDialogs& dialogs, RemovalRecord& record);

}  // namespace qscrub
