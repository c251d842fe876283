#include "online/Country.h"

#include <stdexcept>

#include "base/Logger.h"
#include "config/CountryCode.h"
#include "metrics/MetricsRunValues.h"
#include "metrics/MetricsUrlRule.h"
#include "metrics/ProductValues.h"
#include "net/HttpConnection.h"

namespace {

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
    if (!GetPolicyValue("Country", stored) || stored.empty()) return false;
    // An older installer stored what its lookup answered; what is no country is looked up again.
    if (!isCountryCode(stored)) {
        QRT_LOG_WARNING("The stored Country '" << stored << "' is not a country of two letters; ignored");
        return false;
    }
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
