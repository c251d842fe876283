// Executor::ExecProcessAsDesktopUser: the shell opens a temporary shortcut to the program, so
// the program runs as the logged-on desktop user, without the installer's elevation.
#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <stdexcept>

#include "ComPtr.h"
#include "ComScope.h"
#include "Executor.h"
#include "FileUtils.h"
#include "HeldFolders.h"
#include "SysInfo.h"
#include "base/Logger.h"
#include "base/ScopeTracer.h"
#include "base/SystemErrorText.h"
#include "base/Tstrings.h"

namespace {

// Writes a shortcut to `application` with `arguments` at `shortcutPath`; the failing result
// when it cannot be made (logged).
HRESULT CreateShortCutItem(const std::string& application, const std::string& arguments,
                           const std::string& shortcutPath) {
    ComScope com;
    ComPtr<IShellLinkW> pQuorShortCutItem;
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                      pQuorShortCutItem.receive());
    if (FAILED(result)) {
        QRT_LOG_ERROR("CreateShortCutItem() - pQuorShortCutItem.CoCreateInstance call failed with "
                      << comErrorText(result));
        return result;
    }
    result = pQuorShortCutItem->SetPath(tstrings::toUtf16(application).c_str());
    if (FAILED(result)) {
        QRT_LOG_ERROR("ExecProcessAsDesktopUser: pQuorShortCutItem->SetPath(" << application << ") call failed with "
                                                                              << comErrorText(result));
        return result;
    }
    result = pQuorShortCutItem->SetArguments(tstrings::toUtf16(arguments).c_str());
    if (FAILED(result)) {
        QRT_LOG_ERROR("ExecProcessAsDesktopUser: pQuorShortCutItem->SetArguments(" << arguments
                                                                                   << ") call failed with "
                                                                                   << comErrorText(result));
        return result;
    }
    ComPtr<IPersistFile> pQuorShortCutItemFile;
    result = pQuorShortCutItem->QueryInterface(IID_IPersistFile, pQuorShortCutItemFile.receive());
    if (FAILED(result)) {
        QRT_LOG_ERROR("CreateShortCutItem() - pQuorShortCutItem->QueryInterface call failed with "
                      << comErrorText(result));
        return result;
    }
    result = pQuorShortCutItemFile->Save(tstrings::toUtf16(shortcutPath).c_str(), TRUE);
    if (FAILED(result))
        QRT_LOG_ERROR("CreateShortCutItem() - pQuorShortCutItemFile->Save call failed with " << comErrorText(result));
    return result;
}

const char* const kShortcutName = "quortmp.lnk";

// The folder the temporary shortcut goes in, created and held: ProgramData lets ordinary users
// create folders, and none on the way may be a link (HeldFolders). Throws std::runtime_error
// when the common application-data folder is unknown.
DWORD holdShortcutFolder(HeldFolders& folders) {
    return folders.hold(SysInfo::getCommonAppDataDir(), {"Ostrane", "tmpinstall"}, true);
}

}  // namespace

DWORD Executor::ExecProcessAsDesktopUser(const std::string& application, const std::string& arguments) {
    ScopeTracer trace("Executor::ExecProcessAsDesktopUser", QRT_HERE);
    const std::string appPath = trimApplicationPath(application);
    if (appPath.empty()) {
        QRT_LOG_ERROR("ExecProcessAsDesktopUser: appPath is empty");
        return kBadApplicationPath;
    }

    HeldFolders folders;
    DWORD held = ERROR_SUCCESS;
    std::string shellProgram;
    try {
        shellProgram = FileUtils::join(SysInfo::isWow64() ? SysInfo::getSystem32Dir() : SysInfo::getWindowsDir(),
                                       "explorer.exe ");
        held = holdShortcutFolder(folders);
    } catch (const std::runtime_error& error) {
        QRT_LOG_ERROR("ExecProcessAsDesktopUser: " << error.what());
        return ERROR_PATH_NOT_FOUND;
    }
    if (held != ERROR_SUCCESS) {
        QRT_LOG_ERROR("ExecProcessAsDesktopUser: no shortcut folder at " << folders.path() << ": "
                                                                        << systemErrorText(held));
        return held;
    }
    const std::string folder = folders.path();
    const std::string shortcutPath = FileUtils::join(folder, kShortcutName);
    // The shell writes the shortcut by its name: the name is checked first and kept open
    // (attributes only, without delete sharing), so it cannot become a link meanwhile.
    DWORD checkedError = ERROR_SUCCESS;
    AutoFileHandle checked = folders.openFile(kShortcutName, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_ALWAYS,
                                              FILE_ATTRIBUTE_NORMAL, nullptr, checkedError);
    if (!checked) {
        QRT_LOG_ERROR("ExecProcessAsDesktopUser: cannot create " << shortcutPath << ": " << systemErrorText(checkedError));
        return checkedError;
    }

    const HRESULT saved = CreateShortCutItem(appPath, arguments, shortcutPath);
    checked.reset();
    if (FAILED(saved)) {
        QRT_LOG_ERROR("ExecProcessAsDesktopUser failed to create temporary shortcut with " << comErrorText(saved));
        folders.deleteFile(kShortcutName);
        return static_cast<DWORD>(saved);
    }

    DWORD result = 0;
    Executor shell(shellProgram, "\"" + shortcutPath + "\"");
    shell.setWait(true);
    if (!shell.startExecution()) {
        result = GetLastError();
        QRT_LOG_ERROR("ExecProcessAsDesktopUser: Executor.exec()" << " failed with " << systemErrorText(result));
    } else {
        result = shell.finishExecution();
    }

    folders.deleteFile(kShortcutName);
    folders.release();
    RemoveDirectoryW(tstrings::toUtf16(folder).c_str());
    return result;
}
