// Stand-in for the auto-update registration program: records how it was started.
#include "StandinLog.h"

int wmain() { return RecordInvocation(); }
