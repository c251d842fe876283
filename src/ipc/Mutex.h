#pragma once

#include <windows.h>

#include <cstdint>

namespace ipc {

// An unnamed, recursive system mutex with scoped guards. Locks of one mutex may nest on one thread
// and end in reverse order. A mutex destroyed while locks still hold it leaves its handle to them:
// they release it as they end and the outermost closes it.
class Mutex {
public:
    class Lock;
    class Unlock;

    Mutex();
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    // The system mutex, for checks that the handle lives as long as a lock needs it.
    HANDLE nativeHandle() const { return impl; }

private:
    static constexpr uint32_t kHeld = 0x87654321u;
    static constexpr uint32_t kOrphaned = 0x12345678u;

    // The state word of one Lock with the Lock it nests in (null for the outermost).
    struct LockState {
        volatile uint32_t word;
        LockState* previous;
    };

    static HANDLE create();
    static void destroy(HANDLE handle);
    static void release(HANDLE handle);
    static void acquire(HANDLE handle);

    HANDLE impl;
    LockState* state = nullptr;  // innermost lock holding this mutex
};

// Holds the mutex from construction to destruction; ends on the thread that made it.
class Mutex::Lock {
public:
    explicit Lock(Mutex& mutex);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    bool isOn(const Mutex& mutex) const { return &m == &mutex; }

private:
    friend class Mutex::Unlock;
    Mutex& m;
    HANDLE handle;
    LockState state;
    uint32_t tid;
};

// Gives up the mutex held by the innermost `lock` for its own lifetime and takes it back after.
class Mutex::Unlock {
public:
    explicit Unlock(Lock& lock);
    ~Unlock();
    Unlock(const Unlock&) = delete;
    Unlock& operator=(const Unlock&) = delete;

private:
    Lock& l;
};

}  // namespace ipc
