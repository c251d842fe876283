/*
 * Splits the URL with the connection's own parser and checks the result against the allowed
 * domains; an exception from either step is logged and gives false.
 */
#include "metrics/MetricsUrlRule.h"

#include "base/Logger.h"
#include "net/AllowedHost.h"
#include "net/HttpConnection.h"

bool IsAllowedMetricsUrl(const std::string& url) {
    try {
        return isAllowedAddress(HttpConnection::parseUrl(url), true, allowedHostDomains());
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
    return false;
}
