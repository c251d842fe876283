#pragma once

#include <windows.h>

#include <exception>
#include <string>

#include "WinAutoHandle.h"

// Starts one program, optionally hidden, and optionally waits for it: blocking (with a time
// limit) or while dispatching the calling thread's window messages. Used by one thread.
class Executor {
public:
    class ExecutorError : public std::exception {
    public:
        explicit ExecutorError(std::string message) : message_(std::move(message)) {}
        const char* what() const noexcept override { return message_.c_str(); }

    private:
        std::string message_;
    };

    static const DWORD kWaitForever = INFINITE;
    // What the wrappers return when the application path is empty.
    static const DWORD kBadApplicationPath = 1627;

    // Throws ExecutorError when the path is empty after trimming blanks, tabs and quotes.
    Executor(const std::string& applicationPath, const std::string& arguments);

    void setHide(bool hide) { hide_ = hide; }
    void setWait(bool wait, DWORD timeoutMilliseconds = kWaitForever) {
        wait_ = wait;
        timeout_ = timeoutMilliseconds;
    }
    void setPumpMessages(bool pump) { pumpMessages_ = pump; }

    const std::string& applicationPath() const { return applicationPath_; }
    const std::string& arguments() const { return arguments_; }
    const std::string& commandLine() const { return commandLine_; }
    DWORD processId() const { return processId_; }

    // Starts, then finishes as configured: the exit code, 0 when not waiting, 258 when the
    // wait timed out (the program is then terminated), or the system error of a failed start.
    DWORD exec();
    bool startExecution();
    DWORD finishExecution();

    // Starts without waiting: 0 once started, the system error when the start fails.
    static DWORD ExecProcess(const std::string& application, const std::string& arguments);
    // Waits without time limit and returns the exit code.
    static DWORD ExecProcessWaitForFinish(const std::string& application, const std::string& arguments, bool hide);
    // Waits while dispatching the caller's window messages and returns the exit code.
    static DWORD ExecProcessWithAtlMessageLoop(const std::string& application, const std::string& arguments);
    // Starts the program as the interactive desktop user: explorer.exe opens a temporary
    // shortcut to it. Returns explorer's exit code, or the error that stopped the launch.
    static DWORD ExecProcessAsDesktopUser(const std::string& application, const std::string& arguments);

    // The path without surrounding blanks, tabs and double quotes.
    static std::string trimApplicationPath(const std::string& path);
    // The command line the program receives for these (trimmed) path and arguments.
    static std::string buildCommandLine(const std::string& applicationPath, const std::string& arguments);

private:
    void waitPumpingMessages();
    DWORD collectExitCode(DWORD waitResult);

    std::string applicationPath_;
    std::string arguments_;
    std::string commandLine_;
    bool hide_ = false;
    bool wait_ = false;
    DWORD timeout_ = kWaitForever;
    bool pumpMessages_ = false;
    AutoHandleT process_;
    AutoHandleT thread_;
    DWORD processId_ = 0;
};
