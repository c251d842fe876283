// A program for tests of process starting: records its command line and how it was asked to
// show itself, optionally runs on for a while, and exits with the code a test asked for.
#include "StandinLog.h"

int wmain() {
    RecordStartup();
    return RecordInvocation();
}
