#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>
#include <string>

#include "ScopedHandle.h"

namespace ipc {

// A named block of memory, backed by the paging file, that several processes can map. There is
// no lock: writers publish whole records and readers must accept a record at any time.
class SharedMemoryUnsafe {
public:
    // A mapped view of the whole block; unmapped when it goes.
    class Snapshot {
    public:
        explicit Snapshot(const SharedMemoryUnsafe& block);
        ~Snapshot();
        Snapshot(const Snapshot&) = delete;
        Snapshot& operator=(const Snapshot&) = delete;

        const void* getData() const { return data; }
        size_t getSize() const { return size; }
        // Copies the block's size in bytes from `data` into the view.
        void write(const void* data);
        void flush();

    private:
        void* base;
        void* data;
        size_t size;
    };

    // A new GUID in lower case, 8-4-4-4-12, without braces.
    static std::string createGuid();

    // Creates the block, or yields the existing one of that name. `name` must not be null.
    static std::unique_ptr<SharedMemoryUnsafe> create(const char* name, size_t size);
    // Opens an existing block; fails when no block of that name exists. `size` is the record size
    // the caller expects.
    static std::unique_ptr<SharedMemoryUnsafe> open(const char* name, size_t size);

    size_t getSize() const { return size; }
    const std::string& getName() const { return name; }

private:
    SharedMemoryUnsafe(HANDLE mapping, size_t size, const char* name);

    ScopedHandle mapping;
    size_t size;
    std::string name;
};

}  // namespace ipc
