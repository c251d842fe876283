#pragma once

#include <string>

// Whether the machine can reach the Internet.
class NetUtils {
public:
    // The system's connected state; when it says no, probe() of the product's web site. Never throws.
    static bool isConnected();
    // A HEAD request over plain http: status 200, or 407 (a proxy that wants credentials), counts
    // as connected. Never throws: a failure is logged and gives false.
    static bool probe(const std::string& url);
};
