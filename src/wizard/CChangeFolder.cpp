/*
 * Lets the user settle the destination folder, held as UTF-8 in `folder`. The constructor fills it
 * from the configuration or the registry, showFolder() copies it to the page, and change()
 * replaces it with what the shell's browser returns. Leaving the page only reports which button
 * was pressed; the caller reads the folder from the object.
 */
#include "wizard/CChangeFolder.h"

#include <shlobj.h>

#include "base/Logger.h"
#include "base/Tstrings.h"
#include "config/InstallConfigData.h"
#include "locale/StringResource.h"
#include "registry/RegKey.h"
#include "resources/resource.h"
#include "system/ComScope.h"
#include "version/ThisBuild.h"

namespace {

// An item list that the shell allocated, freed with the shell's allocator.
class ShellItemList {
public:
    ShellItemList() = default;
    explicit ShellItemList(PIDLIST_ABSOLUTE list) : list_(list) {}
    ~ShellItemList() { CoTaskMemFree(list_); }
    ShellItemList(const ShellItemList&) = delete;
    ShellItemList& operator=(const ShellItemList&) = delete;

    PIDLIST_ABSOLUTE get() const { return list_; }
    // For filling an empty list only: what is already held would be overwritten without being
    // freed.
    PIDLIST_ABSOLUTE* receive() { return &list_; }

private:
    PIDLIST_ABSOLUTE list_ = nullptr;
};

}  // namespace

CChangeFolder::CChangeFolder(HINSTANCE instance, const InstallConfigData& config)
    : WizardDialog(instance, IDD_CHANGE_FOLDER) {
    folder = config.HasSetting(StringKey::InstallDir) ? config.GetStringSetting(StringKey::InstallDir) : defaultFolder();
}

std::string CChangeFolder::defaultFolder() {
    try {
        const RegKey key = RegKey::open(RegKey::hklm(), "SOFTWARE\\Microsoft\\Windows\\CurrentVersion");
        // With a ProgramFilesDir of C:\Program Files this gives C:\Program Files\Quor\, then the
        // prefix and version joined into one folder name, then a closing backslash. An exception
        // on the way is logged and leaves the result empty.
        return key.queryString("ProgramFilesDir") + "\\Quor\\" + ThisBuild::kPrefix + ThisBuild::kVersion + "\\";
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
    }
    return std::string();
}

BOOL CChangeFolder::onInitDialog() {
    createBackgroundBrush();
    if (hideBack) ShowWindow(item(IDC_BACK), SW_HIDE);
    createFonts(12, true);
    for (const int id : {IDOK, IDC_CHANGE, IDC_BACK, IDC_FOLDER_HINT, IDC_FOLDER_LABEL}) setFont(id, normalFont());
    // The texts are also given their fonts here: not every static control keeps a font that
    // is selected while it asks for its colours.
    setFont(IDC_FOLDER_TITLE, titleFont());
    setFont(IDC_FOLDER_PATH, smallFont());
    showFolder();
    focus(IDOK);
    // FALSE tells the dialog manager that the focus is already set; TRUE would let it choose the
    // control itself.
    return FALSE;
}

void CChangeFolder::showFolder() { SetDlgItemTextW(window(), IDC_FOLDER_PATH, tstrings::toUtf16(folder).c_str()); }

bool CChangeFolder::onCommand(int id) {
    switch (id) {
        case IDC_CHANGE:
            change();
            return true;
        case IDOK:
        case IDC_BACK:
            endWith(id);
            return true;
        case IDCANCEL:
            // Escape and the close box: the page has no Cancel button of its own.
            if (confirmCancel()) endWith(IDCANCEL);
            return true;
        default:
            return false;
    }
}

// The shell's folder browser, rooted at the computer folder, through the wide-character calls so
// that any folder name comes back whole.
void CChangeFolder::change() {
    // The browser dispatches messages while it is open; a disabled page cannot be ended by Next or
    // Back in the meantime.
    EnableWindow(window(), FALSE);
    // The new dialog style needs COM on this thread. Declared before the item lists, the scope
    // ends after they are freed.
    const ComScope com;
    const std::wstring title = StringResource(IDS_BROWSE_FOLDER_TITLE, instance()).wide();
    ShellItemList root;
    // A null root is valid for the browser, which then starts at the desktop instead of the
    // computer folder.
    if (FAILED(SHGetFolderLocation(nullptr, CSIDL_DRIVES, nullptr, 0, root.receive()))) *root.receive() = nullptr;
    // The shell writes the chosen item's name here and expects room for MAX_PATH characters; the
    // name itself is not used.
    wchar_t displayName[MAX_PATH] = {};
    BROWSEINFOW browse = {};
    browse.hwndOwner = item(IDC_CHANGE);
    browse.pidlRoot = root.get();
    browse.pszDisplayName = displayName;
    browse.lpszTitle = title.c_str();
    browse.ulFlags = BIF_NEWDIALOGSTYLE | BIF_RETURNFSANCESTORS | BIF_RETURNONLYFSDIRS;
    const ShellItemList chosen(SHBrowseForFolderW(&browse));
    wchar_t path[MAX_PATH] = {};
    // Cancelling gives a null list, and an item outside the file system has no path; both keep the
    // previous folder.
    if (chosen.get() && SHGetPathFromIDListW(chosen.get(), path)) {
        folder = tstrings::toUtf8(path);
        logit("Selected Folder: " + folder + "\n");
        showFolder();
    }
    // Enabled before it is brought forward, because a disabled window cannot take the user's
    // input.
    EnableWindow(window(), TRUE);
    SetForegroundWindow(window());
}

HBRUSH CChangeFolder::onCtlColorStatic(HDC dc, int id) {
    switch (id) {
        case IDC_FOLDER_TITLE:
            return paintOnBackground(dc, titleFont());
        case IDC_FOLDER_HINT:
        case IDC_FOLDER_LABEL:
            return paintOnBand(dc, normalFont());
        case IDC_FOLDER_PATH:
            return paintOnBand(dc, smallFont());
        default:
            return backgroundBrush();
    }
}
