// Stands in for a second installer: holds the install flag at a path until told to end.
//   flag_holder FLAG_PATH READY_EVENT QUIT_EVENT
// Exit code 0 after a normal end, 2 when the flag could not be set, 3 for bad arguments.
#include <windows.h>

#include "base/Tstrings.h"
#include "cache/InstallFlag.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) return 3;
    InstallFlag flag(tstrings::toUtf8(argv[1]));
    if (!flag.set()) return 2;
    AutoHandleT ready(OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]));
    AutoHandleT quit(OpenEventW(SYNCHRONIZE, FALSE, argv[3]));
    if (!ready || !quit) return 3;
    SetEvent(ready.get());
    WaitForSingleObject(quit.get(), 600000);  // ends by itself should the test never come back
    return 0;
}
