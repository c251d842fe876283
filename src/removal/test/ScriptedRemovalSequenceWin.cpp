// The removal sequence of the installer's test build: the same run, with the dialogs answered
// from the script named by the environment variable QRT_REMOVAL_ANSWERS.
#include <windows.h>

#include "removal/QuorScrubSequence.h"
#include "removal/test/ScriptedRemovalDialogs.h"

namespace qscrub {

QuorScrubPingData runSequence() {
    char path[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableA("QRT_REMOVAL_ANSWERS", path, MAX_PATH);
    ScriptedRemovalDialogs dialogs =
        ScriptedRemovalDialogs::fromFile(length > 0 && length < MAX_PATH ? std::string(path) : std::string());
    return runSequence(dialogs);
}

}  // namespace qscrub
