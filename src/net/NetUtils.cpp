/*
 * Tells whether the machine is online, asking the system first and sending a request only when the
 * system's answer is no.
 */
#include "net/NetUtils.h"

#include <windows.h>
#include <wininet.h>

#include "BuildSettings.h"
#include "base/Logger.h"
#include "net/HttpConnection.h"

bool NetUtils::isConnected() {
    DWORD flags = 0;
    const bool connected = InternetGetConnectedState(&flags, 0) != FALSE;
    return isConnected(connected, flags, QRT_CONNECTIVITY_PROBE_URL);
}

bool NetUtils::isConnected(bool systemConnected, unsigned long flags, const std::string& probeUrl) {
    if (systemConnected || (flags & INTERNET_CONNECTION_CONFIGURED)) return true;
    return probe(probeUrl);
}

bool NetUtils::probe(const std::string& url) {
    try {
        HttpConnection probe(url);
        probe.method = HttpConnection::HEAD;
        probe.allowHttp = true;
        probe.maxRedirects = HttpConnection::kRedirectLimit;
        // The status is left unchecked because connect(true) would throw for a 407, and the
        // handler below would then report a working proxy as not connected.
        const int status = probe.connect(false).statusCode();
        return status == HTTP_STATUS_OK || status == HTTP_STATUS_PROXY_AUTH_REQ;
    } catch (const std::exception& error) {
        QRT_LOG_INFO("not connected: " << error.what());
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
    return false;
}
