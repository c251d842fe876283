#include "online/Country.h"

#include <stdexcept>

#include "base/Logger.h"
#include "metrics/MetricsRunValues.h"
#include "metrics/MetricsUrlRule.h"
#include "metrics/ProductValues.h"
#include "net/HttpConnection.h"

namespace {

const size_t kCountryLength = 2;

// The value goes into the machine's policy key and into the report as it is: two ASCII letters
// and nothing else (no markup, no control characters, no bytes of another code page).
bool isCountryCode(const std::string& value) {
    if (value.size() != kCountryLength) return false;
    for (char c : value)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

std::string lookUpCountry(const std::string& serverAddress, bool interactive) {
    HttpConnection connection(serverAddress);
    connection.method = HttpConnection::HEAD;
    connection.userAgent = "qucheck";
    connection.allowHttp = true;
    connection.interactive = interactive;
    return connection.connect(true).headerText(HTTP_QUERY_CUSTOM, "COUNTRY");
}

}  // namespace

bool ReadStoredCountry(std::string& country) {
    std::string stored;
    if (!GetPolicyValue("Country", stored) || stored.empty() || stored.size() > kCountryLength) return false;
    country = stored;
    return true;
}

bool GetCountry(const std::string& serverAddress, bool interactive, std::string& country) {
    country = "YY";
    if (serverAddress.empty() || !IsAllowedMetricsUrl(serverAddress)) return false;
    if (ReadStoredCountry(country)) return true;
    try {
        const std::string value = lookUpCountry(serverAddress, interactive);
        if (!isCountryCode(value)) throw std::runtime_error("Invalid country value : '" + value + "'");
        country = value;
        if (SetPolicyValue(value.c_str(), "Country")) QRT_LOG_INFO("Save Country Code " << value << " after GetCountry()");
        return true;
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
    country = "YY";
    return false;
}
