#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <type_traits>

#include "Assert.h"
#include "SharedMemoryUnsafe.h"

namespace ipc {

// A named block that holds one record of type T, read and written through short-lived views.
template <class T>
class SharedMemory {
    static_assert(std::is_trivially_copyable<T>::value, "a shared record is copied byte by byte");

public:
    // Creates the block (a new GUID name when none is given), or yields the existing one.
    static std::unique_ptr<SharedMemory> create(const char* name = nullptr) {
        const std::string guid = name == nullptr ? SharedMemoryUnsafe::createGuid() : std::string();
        return std::unique_ptr<SharedMemory>(
            new SharedMemory(SharedMemoryUnsafe::create(name == nullptr ? guid.c_str() : name, sizeof(T))));
    }
    // Opens an existing block; throws VekError<PlatformError> when there is none.
    static std::unique_ptr<SharedMemory> open(const char* name) {
        return std::unique_ptr<SharedMemory>(new SharedMemory(SharedMemoryUnsafe::open(name, sizeof(T))));
    }

    const std::string& getName() const { return impl->getName(); }

    // A copy of the record in `buffer`; change it and write() and flush() to publish it. Nothing
    // goes back into the block otherwise.
    class Snapshot {
    public:
        explicit Snapshot(const SharedMemory& block) : buffer(), view(checked(block)) {
            std::memcpy(&buffer, view.getData(), sizeof(buffer));
        }
        void write(const T* data) { view.write(data); }
        void flush() { view.flush(); }

        T buffer;

    private:
        static const SharedMemoryUnsafe& checked(const SharedMemory& block) {
            QRT_ASSERT(sizeof(buffer) == block.impl->getSize());
            return *block.impl;
        }
        SharedMemoryUnsafe::Snapshot view;
    };

    // Replaces the whole record: snapshot, write, flush.
    void publish(const T& record) {
        Snapshot snapshot(*this);
        snapshot.buffer = record;
        snapshot.write(&snapshot.buffer);
        snapshot.flush();
    }
    // The current record.
    T read() const { return Snapshot(*this).buffer; }

private:
    explicit SharedMemory(std::unique_ptr<SharedMemoryUnsafe> block) : impl(std::move(block)) { QRT_ASSERT(impl); }

    std::unique_ptr<SharedMemoryUnsafe> impl;
};

}  // namespace ipc
