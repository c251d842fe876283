// Stand-in for the update scheduler: records how it was started and ends at once.
#include "StandinLog.h"

int wmain() { return RecordInvocation(); }
