#pragma once

#include <memory>
#include <mutex>
#include <set>

namespace settings_impl {

// The objects of one kind that the operation table has handed out and not yet taken back, so a
// destroy call with a stale or foreign handle can be refused instead of freeing it.
template <class T>
class LiveHandles {
public:
    T* handOut(std::unique_ptr<T> object) {
        std::lock_guard<std::mutex> lock(mutex_);
        live_.insert(object.get());
        return object.release();
    }

    // Ownership of `handle` back, or null when it is not a live handle of this kind.
    std::unique_ptr<T> takeBack(T* handle) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (live_.erase(handle) == 0) return nullptr;
        return std::unique_ptr<T>(handle);
    }

private:
    std::mutex mutex_;
    std::set<T*> live_;
};

}  // namespace settings_impl
