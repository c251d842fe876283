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

// The folder the temporary shortcut goes in, created; throws std::runtime_error when the
// common application-data folder is unknown.
std::string makeShortcutFolder() {
    std::string folder = FileUtils::join(SysInfo::getCommonAppDataDir(), "Ostrane");
    FileUtils::createFolder(folder);
    folder = FileUtils::join(folder, "tmpinstall");
    FileUtils::createFolder(folder);
    return folder;
}

}  // namespace

DWORD Executor::ExecProcessAsDesktopUser(const std::string& application, const std::string& arguments) {
    ScopeTracer trace("Executor::ExecProcessAsDesktopUser", QRT_HERE);
    const std::string appPath = trimApplicationPath(application);
    if (appPath.empty()) {
        QRT_LOG_ERROR("ExecProcessAsDesktopUser: appPath is empty");
        return kBadApplicationPath;
    }

    std::string folder;
    std::string shellProgram;
    try {
        shellProgram = FileUtils::join(SysInfo::isWow64() ? SysInfo::getSystem32Dir() : SysInfo::getWindowsDir(),
                                       "explorer.exe ");
        folder = makeShortcutFolder();
    } catch (const std::runtime_error& error) {
        QRT_LOG_ERROR("ExecProcessAsDesktopUser: " << error.what());
        return ERROR_PATH_NOT_FOUND;
    }
    const std::string shortcutPath = FileUtils::join(folder, "quortmp.lnk");

    const HRESULT saved = CreateShortCutItem(appPath, arguments, shortcutPath);
    if (FAILED(saved)) {
        QRT_LOG_ERROR("ExecProcessAsDesktopUser failed to create temporary shortcut with " << comErrorText(saved));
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

    DeleteFileW(tstrings::toUtf16(shortcutPath).c_str());
    RemoveDirectoryW(tstrings::toUtf16(folder).c_str());
    return result;
}
