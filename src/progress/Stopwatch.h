#pragma once

#include <cstdint>

namespace progress {

// Measures elapsed time with the high-resolution performance counter from its construction.
class Stopwatch {
public:
    Stopwatch();
    double elapsedMilliseconds() const;

private:
    int64_t start;
    double frequency;  // counts per second
};

}  // namespace progress
