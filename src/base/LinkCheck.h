#pragma once

#include <windows.h>

#include <string>

// Tells a file or folder from a link planted in its place. The installer runs with full rights
// but works in folders that less trusted processes can change (the user's LocalLow and
// temporary folders, ProgramData): a junction or symbolic link there would send its writes and
// deletions wherever the link points.
class LinkCheck {
public:
    // The answer of checkEntry for an object that is not the entry it was opened as:
    // ERROR_STOPPED_ON_SYMLINK, "The create operation stopped after reaching a symbolic link".
    static constexpr DWORD kNotEntry = 681;

    // Where the file system resolved the open `handle`, into `path` without the "\\?\" prefix
    // ("\\?\UNC\" becomes "\\"): 0, or the system error of the query (`path` is then empty).
    static DWORD finalPath(HANDLE handle, std::wstring& path);
    // Whether two paths name the same place: equal but for case and trailing separators.
    static bool samePath(const std::wstring& a, const std::wstring& b);
    // Whether the object open as `handle`, or the name `path` itself (not followed), is a
    // reparse point (a junction, a symbolic link or a mount point): 0 when it is not,
    // kNotEntry when it is, or the system error of a query that failed.
    static DWORD checkNotReparsePoint(HANDLE handle, const std::wstring& path);
    // Whether `handle`, opened by the name `path` = the folder whose final path is `folderFinal`
    // + "\" + its last component, is that entry itself: no reparse point, and resolved to
    // `folderFinal` + "\" + that component. 0 when it is, kNotEntry when it is not, or the
    // system error of a query that could not tell; a failed query is never taken for a link.
    // `resolved`, when given, receives where the handle resolved (empty unless that was asked).
    static DWORD checkEntry(HANDLE handle, const std::wstring& path, const std::wstring& folderFinal,
                            std::wstring* resolved = nullptr);
};
