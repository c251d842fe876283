/*
 * Records the calls a window handler receives as a name with string arguments, so that a test can
 * compare them or wait for one. The handlers all go through one private method, which appends
 * under the lock of `signal` and then notifies; readers take the same lock.
 */
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ipc/Conditional.h"
#include "ui/WindowHandler.h"

namespace uitest {

// A window handler that records what reaches it, for tests to wait on and compare.
class RecordingHandler : public ui::WindowHandler {
public:
    struct Call {
        std::string name;
        std::vector<std::string> arguments;
    };

    std::string getLocale() override { return locale; }
    void onClose() override { add({"onClose", {}}); }
    void onLoadComplete() override { add({"onLoadComplete", {}}); }
    void onNavigateError(int32_t status) override { add({"onNavigateError", {std::to_string(status)}}); }
    // The event's own name becomes the first argument, so event "a" with "x" is recorded as
    // onEvent with {"a", "x"}.
    void onEvent(const std::string& name, const std::vector<std::string>& arguments) override {
        std::vector<std::string> all{name};
        all.insert(all.end(), arguments.begin(), arguments.end());
        add({"onEvent", all});
    }
    void setWindowProp(const std::string& name, const std::vector<std::string>& values) override {
        std::vector<std::string> all{name};
        all.insert(all.end(), values.begin(), values.end());
        add({"setWindowProp", all});
    }

    std::vector<Call> calls() {
        // Returns a copy made under the lock, so later calls do not disturb the caller's list.
        ipc::Mutex::Lock lock(signal);
        return recorded;
    }

    // Waits up to `milliseconds` for a call of that name; false when none came.
    bool waitFor(const std::string& name, DWORD milliseconds, Call* found = nullptr) {
        // Calls recorded earlier count too and are found at once.
        ipc::Mutex::Lock lock(signal);
        const DWORD started = GetTickCount();
        for (;;) {
            for (const Call& call : recorded) {
                if (call.name == name) {
                    if (found) *found = call;
                    return true;
                }
            }
            const DWORD waited = GetTickCount() - started;
            if (waited >= milliseconds) return false;
            // Waits for the rest of the time: 380 ms if 120 of 500 have passed.
            signal.waitFor(lock, milliseconds - waited);
        }
    }

    std::string locale = "de";

private:
    void add(Call call) {
        ipc::Mutex::Lock lock(signal);
        recorded.push_back(std::move(call));
        signal.notify(false);
    }

    ipc::Conditional signal;
    std::vector<Call> recorded;
};

}  // namespace uitest
