#pragma once

#include <cstdint>

namespace progress {

// Something whose position runs from 0 to its range.
class Progress {
public:
    virtual ~Progress() = default;
    virtual uint32_t getPosition() = 0;
    virtual uint32_t getRange() = 0;
};

// Receives positions. Each implementation decides what a position at or past the range means;
// complete() says that the whole range is done.
class ProgressUpdater : public Progress {
public:
    virtual void step() { setPosition(getPosition() + 1); }
    virtual void setPosition(uint32_t position) = 0;
    virtual void complete() = 0;
};

}  // namespace progress
