/*
 * Answers questions about the Windows version, the processor and the standard folders. The version
 * record sits in one function-local static object that is filled on first use; a namespace-scope
 * constant forces this during static initialisation and fixes the index computed from it.
 * Functions that some Windows versions lack are looked up by name at run time. Failures differ:
 * shellFolder and getSystemWow64Dir log and throw, while getTempDir returns an empty string.
 * GetUserDataFolder ties these together, choosing the shell call by the index and correcting the
 * result under WOW64.
 */
#include "SysInfo.h"

#include <shlobj.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "DllFunction.h"
#include "FileUtils.h"
#include "base/Logger.h"
#include "base/SystemErrorText.h"
#include "base/Tstrings.h"
#include "base/VekError.h"

namespace {

using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOEXW*);
using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, BOOL*);
using SHGetKnownFolderPathFn = HRESULT(WINAPI*)(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR*);

// Holds the version record; written by initialize() during static initialisation.
class SysInfoImpl {
public:
    // Built on first use, so static initialisers in other source files may ask for the version
    // before kEagerOsIndex has been reached.
    static SysInfoImpl& instance() {
        static SysInfoImpl impl;
        return impl;
    }

    void initialize() {
        // If both queries fail, the zeros remain and the version reads as 0.0, which counts as
        // older than every real one.
        std::memset(&record_, 0, sizeof(record_));
        // The size tells both functions that the extended record was passed; the service pack and
        // product type lie in its extended part.
        record_.dwOSVersionInfoSize = sizeof(record_);
        const DllFunction<RtlGetVersionFn> rtlGetVersion(Dll::fromSystemFolder(L"ntdll.dll"), "RtlGetVersion");
        if (!rtlGetVersion.available()) {
            QRT_LOG_ERROR("ntdll:RtlGetVersion is not available");
        } else {
            const LONG status = static_cast<RtlGetVersionFn>(rtlGetVersion)(&record_);
            if (status == 0) return;
            QRT_LOG_ERROR("RtlGetVersion failed: " << status);
        }
        // Second choice, because from Windows 8.1 on GetVersionEx answers according to the
        // program's manifest: without a declared compatibility it reports 6.2 on newer systems as
        // well.
        if (!GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&record_))) {
            const DWORD error = GetLastError();
            QRT_LOG_ERROR("SysInfo::initialize(GetVersionEx)" << " failed with " << systemErrorText(error));
        }
    }

    OsVersion version() const {
        OsVersion v;
        v.major = record_.dwMajorVersion;
        v.minor = record_.dwMinorVersion;
        v.build = record_.dwBuildNumber;
        v.servicePackMajor = record_.wServicePackMajor;
        v.servicePackMinor = record_.wServicePackMinor;
        // Servers and domain controllers have other product types, so both give false.
        v.workstation = record_.wProductType == VER_NT_WORKSTATION;
        return v;
    }

private:
    SysInfoImpl() { initialize(); }

    OSVERSIONINFOEXW record_;
};

// The index is computed once and kept. A later SysInfo::initialize() refills the record but does
// not change this value.
int computeOsIndexOnce() {
    static const int index = SysInfoImpl::instance().version().osIndex();
    return index;
}

// The index is fixed before main/WinMain.
[[maybe_unused]] const int kEagerOsIndex = computeOsIndexOnce();

std::string shellFolder(int csidl, const char* csidlName) {
    // SHGetFolderPathW takes no buffer size and expects room for MAX_PATH characters.
    wchar_t path[MAX_PATH] = {};
    const HRESULT result = SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    if (FAILED(result)) {
        const std::string message =
            std::string("SHGetFolderPath(") + csidlName + ") failed with " + comErrorText(result);
        QRT_LOG_ERROR(message);
        throw std::runtime_error(message);
    }
    return tstrings::toUtf8(path);
}

// Under WOW64 a path inside the system folder names the 32-bit system folder instead. Both are
// compared as UTF-8, byte for byte, so the path keeps every character it had.
void redirectSystemFolder(std::string& path) {
    // This matters for the LocalSystem account, whose profile lies inside the system folder:
    // "C:\Windows\system32\config\systemprofile" becomes
    // "C:\Windows\SysWOW64\config\systemprofile". Other paths are left alone.
    const std::string system32 = SysInfo::getSystem32Dir();
    if (system32.empty() || path.compare(0, system32.size(), system32) != 0) return;
    path = SysInfo::getSystemWow64Dir() + path.substr(system32.size());
}

}  // namespace

void SysInfo::initialize() { SysInfoImpl::instance().initialize(); }

OsVersion SysInfo::osVersion() { return SysInfoImpl::instance().version(); }

bool SysInfo::isVersionAtLeast(uint32_t major, uint32_t minor) { return osVersion().isAtLeast(major, minor); }

int SysInfo::getOsIndex() { return computeOsIndexOnce(); }

std::string SysInfo::getOsName() { return osVersion().osName(); }

std::string SysInfo::getProcessorName() { return IsNativeAmd64() ? "amd64" : "i586"; }

bool SysInfo::isWow64() {
    const DllFunction<IsWow64ProcessFn> isWow64Process(Dll::fromSystemFolder(L"kernel32.dll"), "IsWow64Process");
    // A kernel32 without this export belongs to a Windows that has no WOW64.
    if (!isWow64Process.available()) return false;
    BOOL wow64 = FALSE;
    if (!static_cast<IsWow64ProcessFn>(isWow64Process)(GetCurrentProcess(), &wow64))
        QRT_THROW(std::runtime_error("fnIsWow64Process() failed"));
    return wow64 != FALSE;
}

std::string SysInfo::getProcessModulePath() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) QRT_THROW(std::runtime_error("GetModuleFileName(NULL) failed"));
        // A path that does not fit is cut off and the returned length equals the buffer size, so
        // only a smaller length proves it complete. The buffer grows from 260 to 520, then 1040
        // characters, until it is.
        if (length < path.size()) return tstrings::toUtf8(std::wstring(path.data(), length));
        path.resize(path.size() * 2);
    }
}

std::string SysInfo::getTempDir() {
    wchar_t path[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, path);
    // A result above MAX_PATH is the size that would have been needed, not a length written, so
    // path must not be read then.
    if (length == 0 || length > MAX_PATH) return std::string();
    return FileUtils::stripTrailingSeparators(tstrings::toUtf8(std::wstring(path, length)));
}

std::string SysInfo::getCommonAppDataDir() {
    // CSIDL_FLAG_CREATE makes the shell create the folder when it is missing; the other folder
    // queries here do not.
    return shellFolder(CSIDL_COMMON_APPDATA | CSIDL_FLAG_CREATE, "CSIDL_COMMON_APPDATA");
}

std::string SysInfo::getSystem32Dir() { return shellFolder(CSIDL_SYSTEM, "CSIDL_SYSTEM"); }

std::string SysInfo::getWindowsDir() { return shellFolder(CSIDL_WINDOWS, "CSIDL_WINDOWS"); }

std::string SysInfo::getProgramFilesCommonX86Dir() {
    return shellFolder(CSIDL_PROGRAM_FILES_COMMONX86, "CSIDL_PROGRAM_FILES_COMMONX86");
}

std::string SysInfo::getSystemWow64Dir() {
    wchar_t path[MAX_PATH] = {};
    const UINT length = GetSystemWow64DirectoryW(path, MAX_PATH);
    // Zero is a failure with the last error set, which is also the answer on 32-bit Windows. A
    // length of MAX_PATH or more means the buffer was too small; the last error says nothing about
    // that, so the code is supplied here.
    if (length == 0 || length >= MAX_PATH) {
        const DWORD error = length == 0 ? GetLastError() : ERROR_INSUFFICIENT_BUFFER;
        const std::string message =
            "GetSystemWow64Directory(LPTSTR lpBuffer, UINT uSize) failed with " + systemErrorText(error);
        QRT_LOG_ERROR(message);
        throw std::runtime_error(message);
    }
    return tstrings::toUtf8(std::wstring(path, length));
}

bool IsNativeAmd64() {
    SYSTEM_INFO info = {};
    // GetSystemInfo would describe the emulated x86 processor to a process under WOW64; the native
    // call reports the real one.
    GetNativeSystemInfo(&info);
    return info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64;
}

bool IsRunning32Bit() { return !(IsNativeAmd64() && !SysInfo::isWow64()); }

bool GetUserDataFolder(std::string& folder) { return GetUserDataFolderForOsIndex(SysInfo::getOsIndex(), folder); }

bool GetUserDataFolderForOsIndex(int osIndex, std::string& folder) {
    if (osIndex < 2) {
        wchar_t path[MAX_PATH] = {};
        if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path))) return false;
        folder = tstrings::toUtf8(path);
    } else {
        // SHGetKnownFolderPath exists only from Vista on. Linking to it directly would keep the
        // program from starting on older systems.
        const DllFunction<SHGetKnownFolderPathFn> getKnownFolderPath(Dll::fromSystemFolder(L"shell32.dll"),
                                                                     "SHGetKnownFolderPath");
        wchar_t* wide = nullptr;
        if (getKnownFolderPath.available() &&
            SUCCEEDED(static_cast<SHGetKnownFolderPathFn>(getKnownFolderPath)(FOLDERID_LocalAppDataLow, 0, nullptr,
                                                                               &wide))) {
            // Owned before the conversion, which may throw.
            const std::unique_ptr<wchar_t, decltype(&CoTaskMemFree)> owned(wide, &CoTaskMemFree);
            folder = tstrings::toUtf8(owned.get());
        }
    }
    // Applies to both branches, and also to a folder the caller passed in that was left unchanged.
    // The folder queries behind it may throw std::runtime_error.
    if (SysInfo::isWow64()) redirectSystemFolder(folder);
    return true;
}
