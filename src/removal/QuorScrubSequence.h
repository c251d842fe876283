#pragma once

#include "scrub/QuorScrubPingData.h"

namespace qscrub {

class RemovalDialogs;

// After a successful interactive install: lists the installed runtimes, offers to remove those
// the latest-version data marks as out of date, and returns the record for the install report.
// Only a failure to list the installed runtimes is thrown; every later one is logged and ends
// the removal with what was recorded so far.
QuorScrubPingData runSequence();

// The same with other dialogs than the HTML pages (a test build answers them from a script).
QuorScrubPingData runSequence(RemovalDialogs& dialogs);

}  // namespace qscrub
