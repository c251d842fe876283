// Stand-in for a web browser (built as iexplore.exe, firefox.exe and chrome.exe): records the
// address it was asked to open and ends at once.
#include "StandinLog.h"

int wmain() { return RecordInvocation(); }
