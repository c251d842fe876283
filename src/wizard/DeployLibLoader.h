#pragma once

#include <windows.h>

#include <exception>
#include <string>

#include "system/WinAutoHandle.h"

// The installed runtime's deployment library ("deploy.dll" in the runtime's "bin" folder), which
// keeps the user's browser and security settings of the runtime. The final pages ask it whether
// runtime content is enabled in browsers and whether the user stored security decisions, and
// ask it to clear or reset them.
//
// The library and the C runtime library beside it are loaded by their full paths, and whatever
// they import is taken from that folder or the system folder only: never from the installer's
// folder or the current folder, where a download folder's other files lie. A system whose loader
// lacks the search flags (Windows 7 without its loader update, older systems) refuses them: the
// library is then loaded, still by its full path, with the altered search path, which takes its
// imports from its own folder first. Each use loads, asks and unloads at once; the loader is
// never kept across pages.
class DeployLibLoader {
public:
    class DeployLibLoaderError : public std::exception {
    public:
        explicit DeployLibLoaderError(std::string message) : message_(std::move(message)) {}
        const char* what() const noexcept override { return message_.c_str(); }

    private:
        std::string message_;
    };

    // The system's LoadLibraryExW, or a stand-in that plays another system's loader.
    typedef HMODULE(WINAPI* LoadLibraryFunction)(LPCWSTR path, HANDLE reserved, DWORD flags);

    // Loads "<quorHome>\bin\msvcr100.dll", then "<quorHome>\bin\deploy.dll", and finds its
    // export. Throws DeployLibLoaderError for an empty home, a home that is not a full path (from
    // a drive's root or a share; nothing is loaded), a library that cannot be loaded or a missing
    // export; what was loaded stays loaded until the object goes.
    explicit DeployLibLoader(const std::string& quorHome, LoadLibraryFunction load = LoadLibraryExW);
    ~DeployLibLoader();
    DeployLibLoader(const DeployLibLoader&) = delete;
    DeployLibLoader& operator=(const DeployLibLoader&) = delete;

    // Frees the deployment library, then the C runtime library; each only if loaded.
    void unload();

    // One request: 1, 0 or -1 as the library answers, -1 also when the call itself fails.
    int QueryDeployForUserStatus(int query, int value);

    bool isQuorPluginDisabled();
    bool isPreviousSecurityDecisionsExist();
    bool doClearUserPreviousDecisions();
    bool doResetUserPreviousDecisions();

    static void LogResult(bool ok, const std::string& name);

    static const char* const kRuntimeLibrary;  // "msvcr100.dll"
    static const char* const kDeployLibrary;   // "deploy.dll"

private:
    typedef int(__cdecl* RegisterDeployEx)(void* request, void* response);

    AutoModule runtime_;
    AutoModule deploy_;
    RegisterDeployEx registerDeployEx_ = nullptr;
};
