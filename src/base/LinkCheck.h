#pragma once

#include <windows.h>

#include <string>

// Tells a file or folder from a link planted in its place. The installer runs with full rights
// but works in folders that less trusted processes can change (the user's LocalLow and
// temporary folders, ProgramData): a junction or symbolic link there would send its writes and
// deletions wherever the link points.
class LinkCheck {
public:
    // Where the file system resolved the open `handle`, without the "\\?\" prefix ("\\?\UNC\"
    // becomes "\\"); empty when the system cannot tell.
    static std::wstring finalPath(HANDLE handle);
    // Whether two paths name the same place: equal but for case and trailing separators.
    static bool samePath(const std::wstring& a, const std::wstring& b);
    // Whether the object open as `handle`, or the name `path` itself (not followed), is a
    // reparse point: a junction, a symbolic link or a mount point.
    static bool isReparsePoint(HANDLE handle, const std::wstring& path);
    // Whether `handle`, opened by the name `path` = the folder whose final path is `folderFinal`
    // + "\" + its last component, is that entry itself: no reparse point, and resolved to
    // `folderFinal` + "\" + that component.
    static bool isEntryOf(HANDLE handle, const std::wstring& path, const std::wstring& folderFinal);
};
