#pragma once

#include <windows.h>

#include <cstdint>
#include <mutex>
#include <vector>

#include "progress/Progress.h"

namespace progresstest {

// The bar of the tests: records every position and completion; called from the sequence's thread
// and from chunk timers.
class RecordingUpdater : public progress::ProgressUpdater {
public:
    static constexpr uint32_t kComplete = 0xFFFFFFFFu;

    uint32_t getPosition() override {
        std::lock_guard<std::mutex> guard(mutex);
        return reports.empty() ? 0 : reports.back();
    }
    uint32_t getRange() override { return 1000; }
    void setPosition(uint32_t position) override {
        std::lock_guard<std::mutex> guard(mutex);
        reports.push_back(position);
    }
    void complete() override {
        std::lock_guard<std::mutex> guard(mutex);
        reports.push_back(kComplete);
    }

    std::vector<uint32_t> snapshot() {
        std::lock_guard<std::mutex> guard(mutex);
        return reports;
    }
    uint32_t last() { return getPosition(); }
    bool completed() { return last() == kComplete; }

    // True when no report is lower than the one before it (completion counts as the top).
    bool neverWentBack() {
        std::lock_guard<std::mutex> guard(mutex);
        for (size_t i = 1; i < reports.size(); ++i) {
            if (reports[i] < reports[i - 1]) return false;
        }
        return true;
    }

private:
    std::mutex mutex;
    std::vector<uint32_t> reports;
};

}  // namespace progresstest
