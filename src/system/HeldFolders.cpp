/*
 * Builds a chain of open folder handles from a base downwards, then opens and deletes files
 * through the innermost folder. holdBase starts the chain and records where the base really
 * resolves; holdSub checks a new folder against the resolved path of the one above and appends its
 * own, so a base has to come first. path_ moves on before a folder is tried, so after a failure it
 * names the one that failed while folders_ ends at the last one held. File operations check the
 * handle they opened and then empty or delete through that same handle, so what was checked is
 * what gets changed.
 */
#include "HeldFolders.h"

#include "FileUtils.h"
#include "base/LinkCheck.h"
#include "base/Logger.h"
#include "base/Tstrings.h"

namespace {

// Folders are held for their attributes only, sharing reading and writing: the installer and
// others keep working in them, but none can be deleted or renamed while held.
AutoFileHandle openFolder(const std::wstring& path) {
    // CreateFileW opens a directory only with FILE_FLAG_BACKUP_SEMANTICS.
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link as itself, so the check that follows sees the link
    // and not its target.
    return AutoFileHandle(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                      nullptr));
}

// Reads the last error, so it must run straight after the failed open. A missing last component
// and a missing parent both come back as ERROR_PATH_NOT_FOUND.
DWORD openFailure() {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? static_cast<DWORD>(ERROR_PATH_NOT_FOUND) : error;
}

// "C:\" for "C:\a\b", "\\server\share\" for "\\server\share\a"; empty for a relative path.
std::string rootOf(const std::string& path) {
    if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2) + "\\";
    if (path.compare(0, 2, "\\\\") != 0) return std::string();
    // In "\\server\share\a" the separators are found at 8 and 14, and the first 15 characters are
    // the root. "\\server\share" has no second one and gets it appended; "\\server" has no share
    // and gives an empty root.
    const size_t server = path.find('\\', 2);
    if (server == std::string::npos) return std::string();
    const size_t share = path.find('\\', server + 1);
    return share == std::string::npos ? path + "\\" : path.substr(0, share + 1);
}

}  // namespace

DWORD HeldFolders::holdBase(const std::string& folder) {
    release();
    path_ = FileUtils::stripTrailingSeparators(folder);
    // A drive root keeps its separator: "C:" alone names the current folder of the drive.
    const std::wstring wide = tstrings::toUtf16(rootOf(folder) == folder ? folder : path_);
    Held base{openFolder(wide), std::wstring()};
    if (!base.handle) return openFailure();
    const DWORD reparse = LinkCheck::checkNotReparsePoint(base.handle.get(), wide);
    if (reparse != ERROR_SUCCESS) return refuseIfLink(reparse, path_);
    // The folders below are compared with this resolved path, not with the path as given, so a
    // base that resolves elsewhere does not make its subfolders look like links.
    const DWORD query = LinkCheck::finalPath(base.handle.get(), base.finalPath);
    if (query != ERROR_SUCCESS) return query;
    folders_.push_back(std::move(base));
    return ERROR_SUCCESS;
}

DWORD HeldFolders::holdSub(const std::string& name, bool create) {
    if (folders_.empty()) return ERROR_INVALID_FUNCTION;
    // wideEntry builds on path_, so the full name has to be formed before path_ is moved on to it.
    const std::wstring wide = wideEntry(name);
    path_ = tstrings::toUtf8(wide);
    // A link in the name's place makes the creation fail as "already exists" and is caught
    // below; nothing is created through it.
    if (create && !CreateDirectoryW(wide.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return GetLastError();
    // CreateDirectoryW returns no handle, so the folder is opened in a second step; the check
    // therefore applies equally to a folder just made and to one already there.
    Held folder{openFolder(wide), std::wstring()};
    if (!folder.handle) return openFailure();
    const DWORD entry = LinkCheck::checkEntry(folder.handle.get(), wide, folders_.back().finalPath, &folder.finalPath);
    if (entry != ERROR_SUCCESS) return refuseIfLink(entry, path_);
    folders_.push_back(std::move(folder));
    return ERROR_SUCCESS;
}

DWORD HeldFolders::hold(const std::string& base, const std::vector<std::string>& names, bool create) {
    DWORD result = holdBase(base);
    for (size_t i = 0; result == ERROR_SUCCESS && i < names.size(); ++i) result = holdSub(names[i], create);
    return result;
}

DWORD HeldFolders::holdPath(const std::string& folder) {
    // Slashes are turned before rootOf and the split, which look for backslashes only.
    const std::string path = tstrings::replaceAll(FileUtils::stripTrailingSeparators(folder), "/", "\\");
    const std::string root = rootOf(path);
    if (root.empty()) return ERROR_BAD_PATHNAME;
    // "C:\a\\b" has the root "C:\" and splits into "a", "" and "b"; the empty name is dropped,
    // leaving two folders to hold below the root.
    std::vector<std::string> names;
    for (const std::string& name : tstrings::split("\\", path.size() > root.size() ? path.substr(root.size()) : ""))
        if (!name.empty()) names.push_back(name);
    return hold(root, names, false);
}

AutoFileHandle HeldFolders::openFile(const std::string& name, DWORD access, DWORD share, DWORD disposition,
                                     DWORD attributes, SECURITY_ATTRIBUTES* security, DWORD& error) const {
    const std::wstring wide = wideEntry(name);
    access |= FILE_READ_ATTRIBUTES;
    attributes |= FILE_FLAG_OPEN_REPARSE_POINT;
    AutoFileHandle file;
    // An existing name is opened, never replaced: where the system follows links even when told
    // not to, a replacement or truncation would already have reached the link's target.
    if (disposition != CREATE_NEW)
        file.reset(CreateFileW(wide.c_str(), access, share, security, OPEN_EXISTING, attributes, nullptr));
    if (!file) {
        // No open was tried for CREATE_NEW, so it is treated as not found and goes on to the
        // creation. For the others, only a missing file under CREATE_ALWAYS or OPEN_ALWAYS gets
        // that far; a sharing violation, for example, ends here.
        error = disposition == CREATE_NEW ? static_cast<DWORD>(ERROR_FILE_NOT_FOUND) : GetLastError();
        if (error != ERROR_FILE_NOT_FOUND || disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING)
            return AutoFileHandle();
        // CREATE_NEW is used whatever the caller asked for: if something takes the name between
        // the two calls, the creation fails instead of opening or replacing it.
        file.reset(CreateFileW(wide.c_str(), access, share, security, CREATE_NEW, attributes, nullptr));
        if (!file) {
            error = GetLastError();
            // A name that exists but could not be opened as existing is a link to nowhere.
            if (disposition != CREATE_NEW && (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS))
                error = refuse(tstrings::toUtf8(wide));
            return AutoFileHandle();
        }
    }
    const DWORD entry = checkEntry(file.get(), name);
    if (entry != ERROR_SUCCESS) {
        error = refuseIfLink(entry, tstrings::toUtf8(wide));
        return AutoFileHandle();
    }
    // The file is emptied only after the check, through the checked handle. SetEndOfFile needs
    // GENERIC_WRITE, so CREATE_ALWAYS without it fails here; for a file just created this changes
    // nothing.
    if (disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING) {
        LARGE_INTEGER start{};
        if (!SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN) || !SetEndOfFile(file.get())) {
            error = GetLastError();
            return AutoFileHandle();
        }
    }
    error = ERROR_SUCCESS;
    return file;
}

DWORD HeldFolders::deleteFile(const std::string& name) const {
    const std::wstring wide = wideEntry(name);
    // Sharing everything lets the open succeed beside other users of the file, provided they share
    // deletion themselves.
    AutoFileHandle file(CreateFileW(wide.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) return GetLastError();
    const DWORD entry = checkEntry(file.get(), name);
    if (entry != ERROR_SUCCESS) return refuseIfLink(entry, tstrings::toUtf8(wide));
    // This only marks the file. It disappears when its last handle closes, which is on return
    // unless another process still has it open.
    FILE_DISPOSITION_INFO disposition{TRUE};
    if (!SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition, sizeof(disposition)))
        return GetLastError();
    return ERROR_SUCCESS;
}

DWORD HeldFolders::deleteFileOnPath(const std::string& path) {
    HeldFolders folders;
    // The local chain stays held until the deletion is done and is released on return.
    const DWORD held = folders.holdPath(FileUtils::dirname(path));
    return held == ERROR_SUCCESS ? folders.deleteFile(FileUtils::basename(path)) : held;
}

DWORD HeldFolders::checkEntry(HANDLE file, const std::string& name) const {
    if (folders_.empty()) return ERROR_INVALID_FUNCTION;
    return LinkCheck::checkEntry(file, wideEntry(name), folders_.back().finalPath);
}

void HeldFolders::release() {
    // Innermost first, the order they were taken in reversed.
    while (!folders_.empty()) folders_.pop_back();
    path_.clear();
}

DWORD HeldFolders::refuse(const std::string& path) const {
    QRT_LOG_ERROR("Refused to follow a junction or symbolic link at " << path);
    return kLinkRefused;
}

DWORD HeldFolders::refuseIfLink(DWORD check, const std::string& path) const {
    return check == LinkCheck::kNotEntry ? refuse(path) : check;
}

std::wstring HeldFolders::wideEntry(const std::string& name) const {
    return tstrings::toUtf16(FileUtils::join(path_, name));
}
