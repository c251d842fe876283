#include "net/NetUtils.h"

#include <windows.h>
#include <wininet.h>

#include "BuildSettings.h"
#include "base/Logger.h"
#include "net/HttpConnection.h"

bool NetUtils::isConnected() {
    DWORD flags = 0;
    if (InternetGetConnectedState(&flags, 0) || (flags & INTERNET_CONNECTION_CONFIGURED)) return true;
    return probe(QRT_CONNECTIVITY_PROBE_URL);
}

bool NetUtils::probe(const std::string& url) {
    try {
        HttpConnection probe(url);
        probe.method = HttpConnection::HEAD;
        probe.allowHttp = true;
        const int status = probe.connect(false).statusCode();
        return status == HTTP_STATUS_OK || status == HTTP_STATUS_PROXY_AUTH_REQ;
    } catch (const std::exception& error) {
        QRT_LOG_INFO("not connected: " << error.what());
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
    return false;
}
