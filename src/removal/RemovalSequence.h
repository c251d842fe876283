#pragma once

#include "removal/RemovalDialogs.h"
#include "removal/RemovalMachine.h"
#include "removal/RemovalRecord.h"

namespace qscrub {

// The removal of out-of-date runtimes from the moment the installed ones are known: finds the
// out-of-date ones, shows only the deployment rule set's page when that file exists, otherwise
// walks the user through the prompt, the list, the progress page and the summary, uninstalls
// what the user chose and writes every decision into `record`. Never throws: a failure is
// logged and ends the sequence, so that the install it follows is never affected. Without the
// out-of-date runtimes (no network) nothing is recorded; once they are known, a failure (a page
// that does not load, a runtime whose uninstall cannot even be tried) records every one not yet
// accounted for as kept and marks the record interrupted. A status line that cannot be shown
// is only logged: the uninstalls go on.
void runSequence(RemovalMachine& machine, RemovalDialogs& dialogs, RemovalRecord& record);

}  // namespace qscrub
