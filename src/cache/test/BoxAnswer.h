/*
 * Runs the UI driver as a child process that writes into a pipe, so that a test can answer a box
 * that blocks its own thread. The constructor returns without waiting for the driver; the test
 * then shows the box and calls texts(), which reads until the pipe ends.
 */
#pragma once

#include <windows.h>

#include <string>

#include "TestPaths.h"
#include "system/WinAutoHandle.h"

#ifndef QRT_UIDRIVER
#error "QRT_UIDRIVER must name the UI driver program"
#endif

// Answers a message box with the UI driver, started before the box is shown; texts() gives
// what the box said.
class BoxAnswer {
public:
    BoxAnswer(const std::string& caption, const std::string& button) {
        std::wstring commandLine = L"\"" + tstrings::toUtf16(hostPath(QRT_UIDRIVER)) + L"\" press \"" +
                                   tstrings::toUtf16(caption) + L"\" " + tstrings::toUtf16(button) + L" 20000";
        SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
        HANDLE read = nullptr, write = nullptr;
        CreatePipe(&read, &write, &inherit, 0);
        // Both ends were created inheritable, but the read end is for this process alone.
        SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
        output_.reset(read);
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = write;
        startup.hStdError = write;
        PROCESS_INFORMATION process{};
        if (CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
            process_.reset(process.hProcess);
            CloseHandle(process.hThread);
        }
        // The driver has its own copy. With this one left open, ReadFile in texts() would never
        // see the end of the pipe.
        CloseHandle(write);
    }
    // The driver's output once it has ended.
    std::string texts() {
        std::string text;
        char buffer[4096];
        DWORD read = 0;
        while (ReadFile(output_.get(), buffer, sizeof(buffer), &read, nullptr) && read > 0) text.append(buffer, read);
        // The wait follows the reading, because a driver that filled the pipe would block and
        // never end.
        WaitForSingleObject(process_.get(), 120000);  // a hang guard
        return text;
    }

private:
    AutoHandleT process_, output_;
};
