// Stand-in for the C runtime library that lies beside the deployment library ("msvcr100.dll"):
// it only records its loading and freeing through DeployRecord, so the order can be seen.
#include <windows.h>

#include "DeployRecord.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    RecordLibraryEvent(self, reason);
    return TRUE;
}
