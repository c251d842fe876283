#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "WinAutoHandle.h"
#include "base/LinkCheck.h"

// A chain of folders, from a base folder down, opened one by one and held open while the
// installer works in them. The installer runs with full rights, but the folders it uses under
// LocalLow, ProgramData and the temporary folder can be created, renamed and replaced by less
// trusted processes: a folder swapped for a junction or symbolic link would send the writes and
// deletions meant for it wherever the link points. So every folder of the chain is refused when
// it is a reparse point or resolves to anything but its name in the folder above, and each is
// held without delete sharing, so that (where the system enforces sharing on folders, as
// Windows does) it cannot be renamed or replaced until release(). Files
// are opened and deleted in the innermost folder the same way: a link in a file's place is
// never followed.
class HeldFolders {
public:
    // The result of a refusal to follow a link: ERROR_STOPPED_ON_SYMLINK, "The create operation
    // stopped after reaching a symbolic link".
    static constexpr DWORD kLinkRefused = LinkCheck::kNotEntry;

    // Holds the existing folder `folder` (UTF-8) as the base of a new chain; any earlier chain
    // is released. Only the base itself must not be a link: what it resolves to is its own
    // business (a profile folder may legitimately live elsewhere).
    DWORD holdBase(const std::string& folder);
    // Holds the folder `name` below the innermost one, created first when `create` and missing.
    DWORD holdSub(const std::string& name, bool create);
    // holdBase, then holdSub for each name in turn; stops at the first failure.
    DWORD hold(const std::string& base, const std::vector<std::string>& names, bool create);
    // The chain from the root of `folder`'s drive (or share) down to `folder`, nothing created.
    DWORD holdPath(const std::string& folder);

    // Every result above is 0 when held; kLinkRefused (logged with the path) for a link; or the
    // system error of the folder that could not be created, opened or resolved (ERROR_PATH_NOT_FOUND
    // for a missing one; a failed query of where a folder resolved is that query's error, never
    // a link), and path() then names that folder. A failure leaves the folders held
    // before it held.

    bool isHeld() const { return !folders_.empty(); }
    // The innermost folder, or the one that failed; no trailing separator.
    const std::string& path() const { return path_; }

    // Opens the file `name` in the innermost folder as CreateFileW would, without ever following
    // a link in its place: an existing file is opened first and checked, and only created when
    // it did not exist; CREATE_ALWAYS empties a checked file instead of replacing it. FILE_READ_
    // ATTRIBUTES is always asked for. `error` receives 0, kLinkRefused (logged) or the system
    // error; the handle is invalid unless it is 0.
    AutoFileHandle openFile(const std::string& name, DWORD access, DWORD share, DWORD disposition, DWORD attributes,
                            SECURITY_ATTRIBUTES* security, DWORD& error) const;
    // Deletes the file `name` in the innermost folder; a link there is refused, not deleted. 0
    // when deleted, otherwise the error (ERROR_FILE_NOT_FOUND when there is none; a sharing
    // violation when another process holds it).
    DWORD deleteFile(const std::string& name) const;
    // Deletes the file at `path` in its folder held from the root of its drive (holdPath): 0,
    // or the error of the hold or the deletion as above.
    static DWORD deleteFileOnPath(const std::string& path);
    // Whether the open `file` is the file `name` of the innermost folder, not reached through a
    // link: 0 when it is, kLinkRefused (not logged) when it is not, or the system error of a
    // query that could not tell (ERROR_INVALID_FUNCTION when no folder is held).
    DWORD checkEntry(HANDLE file, const std::string& name) const;

    void release();

private:
    struct Held {
        AutoFileHandle handle;
        std::wstring finalPath;
    };
    DWORD refuse(const std::string& path) const;
    // The answer of a link check of `path`: a link is refused (logged); 0 and the error of a
    // query that could not tell come back as they are.
    DWORD refuseIfLink(DWORD check, const std::string& path) const;
    std::wstring wideEntry(const std::string& name) const;

    std::vector<Held> folders_;
    std::string path_;
};
