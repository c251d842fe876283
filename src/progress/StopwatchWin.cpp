/*
 * Converts performance counter ticks to milliseconds in double: 25000 counts at 10000000 per
 * second give 2.5 ms.
 */
#include "Stopwatch.h"

#include "ipc/Wait.h"

namespace progress {

Stopwatch::Stopwatch()
    : start(ipc::queryPerformanceCounter()), frequency(static_cast<double>(ipc::queryPerformanceFrequency())) {}

double Stopwatch::elapsedMilliseconds() const {
    return static_cast<double>(ipc::queryPerformanceCounter() - start) * 1000.0 / frequency;
}

}  // namespace progress
