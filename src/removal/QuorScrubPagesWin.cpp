#include "removal/HtmlRemovalDialogs.h"
#include "removal/QuorScrubSequence.h"

namespace qscrub {

// On its own in this file: a test build of the installer links another definition instead,
// whose dialogs are answered from a script, and this one then stays out of that program.
QuorScrubPingData runSequence() {
    HtmlRemovalDialogs dialogs;
    return runSequence(dialogs);
}

}  // namespace qscrub
