#pragma once

#include <string>

// Appends this program's command line to "<program>.calls" beside it, so tests can see how it
// was started, and returns the exit code the test asked for in "<program>.exitcode": one code a
// line, the n-th call (the n-th line of "<program>.calls") takes the n-th, and the calls after
// the last line take the last (0 when that file is missing). While "<program>.hold" exists, the program waits before it records
// anything, so tests can see a program that runs on until they let it go.
int RecordInvocation();

// Appends how the program was asked to show its window ("show=<n>", n being the STARTUPINFO
// show command, or -1 when none was given) to "<program>.startup".
void RecordStartup();
