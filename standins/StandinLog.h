#pragma once

#include <string>

// Appends this program's command line to "<program>.calls" beside it, so tests can see how it
// was started, and returns the exit code the test asked for in "<program>.exitcode" (0 when
// that file is missing).
int RecordInvocation();
