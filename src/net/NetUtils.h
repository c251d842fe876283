#pragma once

#include <string>

// Whether the machine can reach the Internet.
class NetUtils {
public:
    // The system's connected state; when it says no, probe() of the product's web site. Never throws.
    static bool isConnected();
    // The same decision once the system has answered: connected when it says so or names a
    // configured connection (INTERNET_CONNECTION_CONFIGURED in `flags`), else what probe(probeUrl) finds.
    static bool isConnected(bool systemConnected, unsigned long flags, const std::string& probeUrl);
    // A HEAD request over plain http: status 200, or 407 (a proxy that wants credentials), counts
    // as connected. It follows redirects as far as the options document does (a web site's root
    // often sends to its https address). Never throws: a failure is logged and gives false.
    static bool probe(const std::string& url);
};
