#pragma once

#include <windows.h>

// The record the stand-in deployment library and its stand-in C runtime library keep of what
// happened to them: one line per event, appended to the file named by QRT_DEPLOY_RECORD, else
// "qrt-deploy.calls" in the temporary folder.
void AppendDeployRecord(const char* line);
// "load <file name>" or "free <file name>" for the library `self`.
void RecordLibraryEvent(HINSTANCE self, DWORD reason);
