#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "system/HeldFolders.h"
#include "system/WinAutoHandle.h"

// A package file written to a folder that low-integrity processes can write to, and installed
// afterwards with full rights. Holding it keeps it from being changed or swapped until the
// install is over: the file stays open for reading, and nobody else may write, rename or delete
// it. Readers (the package engine, msiexec) can still open it. Its folder is held with it
// (HeldFolders), and neither the folder nor the file may be a link.
class HeldPackage {
public:
    HeldPackage() = default;
    HeldPackage(HeldPackage&&) = default;
    HeldPackage& operator=(HeldPackage&&) = default;

    // Opens the file at `path` for the hold and checks that it holds exactly `size` bytes equal
    // to `expected`. Returns 0, the system error that kept the file from being opened or read,
    // HeldFolders::kLinkRefused when the file or its folder is a link, or ERROR_FILE_INVALID
    // when its content is not what was written. Nothing is held on failure.
    DWORD acquire(const std::string& path, const void* expected, size_t size);

    bool isHeld() const { return file_.valid(); }
    const std::string& path() const { return path_; }
    uint64_t size() const { return size_; }

    // Whether the file that the path names now is the held one (same volume, file index and
    // size), reached through no link, and the held file still resolves to that path. Call it
    // right before handing the path to the engine: a folder above the file may still be renamed
    // on systems that allow it, and this tells.
    bool isStillAtPath() const;

    // Ends the hold, once the install is over.
    void release();

private:
    struct Identity {
        DWORD volume = 0, indexHigh = 0, indexLow = 0;
        uint64_t size = 0;
        bool operator==(const Identity& other) const {
            return volume == other.volume && indexHigh == other.indexHigh && indexLow == other.indexLow &&
                   size == other.size;
        }
    };
    static bool identityOf(HANDLE file, Identity& identity);
    DWORD compareContent(const void* expected, size_t size) const;

    HeldFolders folder_;
    AutoFileHandle file_;
    std::string path_;
    uint64_t size_ = 0;
    Identity identity_;
};
