/*
 * Keeps one set of values, created on the first call and shared by reference.
 */
#include "metrics/MetricsRunValues.h"

MetricsRunValues& metricsRunValues() {
    static MetricsRunValues values;
    return values;
}
