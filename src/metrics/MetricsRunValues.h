#pragma once

#include <string>

// Values of one run that the online options, the country lookup and the metrics report share.
// The run owns them and hands them to each step.
struct MetricsRunValues {
    // The collector's address: the "post-status" of the online options; empty when offline.
    std::string metricsUrl;
    // Two letters: the stored or looked-up country, "YY" while unknown.
    std::string country = "YY";
    std::string method = "qoff";
};
