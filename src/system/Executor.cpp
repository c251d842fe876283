/*
 * Builds a command line, starts a program with CreateProcessW and turns the outcome into one
 * DWORD. The constructor trims its input and fixes the command line; startExecution stores the
 * process and thread handles, and finishExecution waits as configured, collects the exit code and
 * drops both handles. exec runs the two in that order, so options must be set before it. The
 * static wrappers do all this with a local Executor and turn an ExecutorError into
 * kBadApplicationPath.
 */
#include "Executor.h"

#include <vector>

#include "base/Logger.h"
#include "base/SystemErrorText.h"
#include "base/Tstrings.h"

namespace {

const char* const kBlanks = " \t";

}  // namespace

std::string Executor::trimApplicationPath(const std::string& path) {
    // Blanks go first so that the quotes are outermost when the second trim runs; blanks inside
    // the quotes of a path such as "C:\My App\a.exe" stay.
    return tstrings::trim(tstrings::trim(path, kBlanks), "\"");
}

Executor::Executor(const std::string& applicationPath, const std::string& arguments)
    : applicationPath_(trimApplicationPath(applicationPath)), arguments_(tstrings::trim(arguments, kBlanks)) {
    if (applicationPath_.empty()) {
        QRT_LOG_ERROR("Executor: applicationPath is empty");
        throw ExecutorError("applicationPath is empty");
    }
    commandLine_ = buildCommandLine(applicationPath_, arguments_);
}

std::string Executor::buildCommandLine(const std::string& applicationPath, const std::string& arguments) {
    const std::string quotedPath = "\"" + applicationPath + "\"";
    if (arguments.empty()) return quotedPath;
    // The arguments may already begin with the program path, and it must not appear twice. For
    // C:\a.exe, the arguments C:\a.exe /s give "C:\a.exe" /s, "C:\a.exe" /s is kept as it is, and
    // a plain /s is appended after a space. A path found further on is an ordinary argument.
    const size_t position = arguments.find(applicationPath);
    if (position == 0) return quotedPath + arguments.substr(applicationPath.size());
    if (position == 1 && arguments[0] == '"') return arguments;
    return quotedPath + " " + arguments;
}

bool Executor::startExecution() {
    QRT_LOG_INFO("Executor.exec(): " << commandLine_);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    DWORD flags = 0;
    // SW_HIDE covers the first window of a graphical program, CREATE_NO_WINDOW the console of a
    // console program.
    if (hide_) {
        startup.dwFlags |= STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_HIDE;
        flags |= CREATE_NO_WINDOW;
    }
    std::wstring commandLine = tstrings::toUtf16(commandLine_);
    // CreateProcessW may modify the command line in place, so it gets its own buffer; the iterator
    // copy leaves out the terminating null, which is added by hand.
    std::vector<wchar_t> writable(commandLine.begin(), commandLine.end());
    writable.push_back(L'\0');
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(tstrings::toUtf16(applicationPath_).c_str(), writable.data(), nullptr, nullptr, FALSE, flags,
                        nullptr, nullptr, &startup, &info))
        return false;
    // Both handles returned by CreateProcessW belong to the caller; the members keep them until
    // finishExecution or the destructor.
    process_.reset(info.hProcess);
    thread_.reset(info.hThread);
    processId_ = info.dwProcessId;
    return true;
}

DWORD Executor::exec() {
    if (!startExecution()) {
        // Read before logging, because later system calls can replace the thread's last error.
        const DWORD error = GetLastError();
        QRT_LOG_ERROR("Executor.exec(): CreateProcess" << " failed with " << systemErrorText(error));
        return error;
    }
    return finishExecution();
}

DWORD Executor::finishExecution() {
    if (!process_) {
        const DWORD error = GetLastError();
        QRT_LOG_ERROR("Executor.finishExecution()" << " failed with " << systemErrorText(error));
        return error;
    }
    DWORD result = 0;
    // A blocking wait takes precedence over pumping when both are set. With neither, the result
    // stays 0 and the program keeps running, as closing its handles does not end it.
    if (wait_) {
        const DWORD waitResult = WaitForSingleObject(process_.get(), timeout_);
        QRT_LOG_INFO("Executor.finishExecution(): WaitForSingleObject exited with code " << waitResult);
        result = collectExitCode(waitResult);
    } else if (pumpMessages_) {
        waitPumpingMessages();
        result = collectExitCode(WAIT_OBJECT_0);
    }
    process_.reset();
    thread_.reset();
    return result;
}

void Executor::waitPumpingMessages() {
    const HANDLE process = process_.get();
    bool quitRequested = false;
    WPARAM quitCode = 0;
    for (;;) {
        // MWMO_INPUTAVAILABLE also wakes for messages already queued but seen before the wait.
        const DWORD wake = MsgWaitForMultipleObjectsEx(1, &process, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        // With one handle in the list, WAIT_OBJECT_0 means the process and WAIT_OBJECT_0 + 1 means
        // messages are queued.
        if (wake != WAIT_OBJECT_0 + 1) break;  // the process ended, or the wait itself failed
        bool ended = false;
        MSG message;
        while (!ended && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // Not ours to act on: handed back to the caller's loop once the program ends.
                quitRequested = true;
                quitCode = message.wParam;
            } else {
                TranslateMessage(&message);
                DispatchMessageW(&message);  // the system converts for windows with narrow procedures
            }
            // Checked after each message, so a queue that keeps refilling cannot hold the loop
            // past the end of the program.
            ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
        }
        if (ended) break;
    }
    // PeekMessageW removed the WM_QUIT, so without this the caller's own loop would never see it.
    // Posting it inside the loop would only make the loop fetch it again.
    if (quitRequested) PostQuitMessage(static_cast<int>(quitCode));
}

DWORD Executor::collectExitCode(DWORD waitResult) {
    // Reached when a limit given to setWait runs out; with kWaitForever the wait has no such end.
    // The caller gets WAIT_TIMEOUT (258), not the 1 that the terminated process receives as its
    // exit code.
    if (waitResult == WAIT_TIMEOUT) {
        QRT_LOG_INFO("Executor.finishExecution(): The timeout is elapsed. Terminating Process.");
        TerminateProcess(process_.get(), 1);
        return WAIT_TIMEOUT;
    }
    DWORD exitCode = 0;
    if (!GetExitCodeProcess(process_.get(), &exitCode)) {
        const DWORD error = GetLastError();
        QRT_LOG_ERROR("Executor.finishExecution(): GetExitCodeProcess()" << " failed with " << systemErrorText(error));
        return error;
    }
    QRT_LOG_INFO("Executor.finishExecution(): ExitCode = " << exitCode);
    if (exitCode != 0)
        QRT_LOG_ERROR("Executor.finishExecution(): Process execution" << " failed with " << systemErrorText(exitCode));
    return exitCode;
}

DWORD Executor::ExecProcess(const std::string& application, const std::string& arguments) {
    try {
        // Neither waiting nor pumping is set, so exec returns as soon as the program has started.
        Executor executor(application, arguments);
        return executor.exec();
    } catch (const ExecutorError& error) {
        QRT_LOG_ERROR("ExecutorError in Executor::ExecProcess " << error.what());
        return kBadApplicationPath;
    }
}

DWORD Executor::ExecProcessWaitForFinish(const std::string& application, const std::string& arguments, bool hide) {
    try {
        Executor executor(application, arguments);
        executor.setHide(hide);
        executor.setWait(true);
        return executor.exec();
    } catch (const ExecutorError& error) {
        QRT_LOG_ERROR("ExecutorError in Executor::ExecProcessWaitForFinish " << error.what());
        return kBadApplicationPath;
    }
}

DWORD Executor::ExecProcessWithAtlMessageLoop(const std::string& application, const std::string& arguments) {
    try {
        Executor executor(application, arguments);
        executor.setPumpMessages(true);
        return executor.exec();
    } catch (const ExecutorError& error) {
        QRT_LOG_ERROR("ExecutorError in Executor::ExecProcessWithAtlMessageLoop " << error.what());
        return kBadApplicationPath;
    }
}
