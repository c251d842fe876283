/*
 * Creates or opens a named block and moves whole records through mapped views of it. The block
 * object holds the mapping handle and the size; each snapshot maps that many bytes from the start,
 * writes copy into the view directly, and its end unmaps it. System failures are thrown, except in
 * the snapshot's destructor, which logs them.
 */
#include "SharedMemoryUnsafe.h"

#include <objbase.h>

#include <cstring>

#include "Assert.h"
#include "Error.h"
#include "base/Logger.h"
#include "base/Tstrings.h"
#include "base/VekError.h"

namespace ipc {

std::string SharedMemoryUnsafe::createGuid() {
    GUID guid;
    const HRESULT result = CoCreateGuid(&guid);
    if (FAILED(result)) QRT_THROW(PlatformError(static_cast<uint32_t>(result)));
    // Zero padding keeps each group at full width: Data1 0x1A gives "0000001a". The first two
    // bytes of Data4 form the fourth group, the other six the last.
    return tstrings::format("%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", static_cast<unsigned long>(guid.Data1),
                            guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3],
                            guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
}

SharedMemoryUnsafe::SharedMemoryUnsafe(HANDLE mapping, size_t size, const char* name)
    : mapping(mapping), size(size), name(name) {}

std::unique_ptr<SharedMemoryUnsafe> SharedMemoryUnsafe::create(const char* name, size_t size) {
    QRT_ASSERT(name);
    const std::wstring wideName = tstrings::toUtf16(name);
    // An existing block of that name is yielded by the system; that is not an error here.
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        static_cast<DWORD>(size), wideName.c_str());
    if (mapping == nullptr) QRT_THROW_IPC_LAST_ERROR();
    return std::unique_ptr<SharedMemoryUnsafe>(new SharedMemoryUnsafe(mapping, size, name));
}

std::unique_ptr<SharedMemoryUnsafe> SharedMemoryUnsafe::open(const char* name, size_t size) {
    QRT_ASSERT(name);
    const std::wstring wideName = tstrings::toUtf16(name);
    HANDLE mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, wideName.c_str());
    if (mapping == nullptr) QRT_THROW_IPC_LAST_ERROR();
    // The size is stored as the caller gave it, and later views map and copy that many bytes.
    return std::unique_ptr<SharedMemoryUnsafe>(new SharedMemoryUnsafe(mapping, size, name));
}

SharedMemoryUnsafe::Snapshot::Snapshot(const SharedMemoryUnsafe& block) : base(nullptr), data(nullptr), size(block.size) {
    base = MapViewOfFile(block.mapping.get(), FILE_MAP_ALL_ACCESS, 0, 0, size);
    // A throw here skips the destructor, so a null base is never unmapped.
    if (base == nullptr) QRT_THROW_IPC_LAST_ERROR();
    data = base;
}

SharedMemoryUnsafe::Snapshot::~Snapshot() {
    try {
        if (!UnmapViewOfFile(base)) QRT_THROW_IPC_LAST_ERROR();
    } catch (const std::exception& e) {
        QRT_LOG_CAUGHT(e);
    }
}

void SharedMemoryUnsafe::Snapshot::write(const void* source) {
    // The text names the parameter as the header does; here `data` is the mapped view.
    QRT_ASSERT_TEXT(source != nullptr, "data");
    // The source must hold at least `size` bytes. Other views of the block can see the copy while
    // it is under way.
    std::memcpy(data, source, size);
}

void SharedMemoryUnsafe::Snapshot::flush() {
    if (!FlushViewOfFile(base, size)) QRT_THROW_IPC_LAST_ERROR();
}

}  // namespace ipc
