#pragma once

#include <windows.h>
#include <wininet.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/ParsedUrl.h"
#include "system/WinAutoHandle.h"

// One HTTP or HTTPS request through WinINet. The caller states what the request may do (method,
// agent, plain http, the system's dialogs, redirects) in the fields, then calls connect() and
// reads the answer from the Response. Requests take the system's proxy settings, never touch
// the cache, and every wait is bounded: a server that accepts and then says nothing ends the
// request with a network_error after the limits below, the send ends within kSendDeadlineMs,
// and a body is read in full within kBodyDeadlineMs. Only an HTTP/1.x answer counts: bytes without a status line are an error,
// not a body with status 200. The path and query of every request, redirects included, go out
// percent-encoded in UTF-8 (net/RequestTarget.h).
//
// The library never follows a redirect by itself: it would take the request, the body and the
// credentials of the URL to a host nobody checked. connect() follows at most maxRedirects of
// them, each one a new request that must pass the allowed-address rule (net/AllowedHost.h).
class HttpConnection {
public:
    enum Method { GET = 0, POST = 1, HEAD = 2 };

    // Limits of one request, in milliseconds.
    static constexpr unsigned long kConnectTimeoutMs = 10000;
    static constexpr unsigned long kSendTimeoutMs = 10000;
    static constexpr unsigned long kReceiveTimeoutMs = 10000;
    static constexpr unsigned long kBodyDeadlineMs = 60000;
    // The send of a request, up to its answer's head, whatever the library's own limits cover:
    // they do not bound every wait (a TLS handshake that the server never answers).
    static constexpr unsigned long kSendDeadlineMs = 30000;
    // The largest body saveToBuffer accepts.
    static constexpr size_t kMaxContentSize = 1048576;
    // The most redirects a caller may let connect() follow.
    static constexpr int kRedirectLimit = 3;

    class exception : public std::runtime_error {
    public:
        explicit exception(const std::string& text) : std::runtime_error(text) {}
    };
    class network_error : public exception {
    public:
        network_error(const std::string& step, DWORD code);
        DWORD code() const { return code_; }

    private:
        DWORD code_;
    };
    class http_error : public exception {
    public:
        explicit http_error(int status);
        int status() const { return status_; }

    private:
        int status_;
    };
    class export_compliance_error : public http_error {
    public:
        export_compliance_error() : http_error(403) {}
    };
    class content_is_too_big : public exception {
    public:
        // A negative size means that the size is not known.
        explicit content_is_too_big(long long size);
    };

    // The answer: owns the session, connection and request handles, closed in that reverse
    // order (request first). Movable, not copyable.
    class Response {
    public:
        Response() = default;
        Response(AutoInternetHandle session, AutoInternetHandle connection, AutoInternetHandle request);
        ~Response();
        Response(Response&&) noexcept = default;
        Response& operator=(Response&&) noexcept;
        Response(const Response&) = delete;
        Response& operator=(const Response&) = delete;

        // A header query (`query`: the HTTP_QUERY_* code with its flags; `name`: the header of an
        // HTTP_QUERY_CUSTOM query, or null) into `buffer`, resized to the value's length. The
        // buffer grows as often as the library asks. False (logged) on any other failure.
        bool getHeaderValue(std::vector<char>& buffer, const char* name, DWORD query) const;
        // The header as a number, or -1 when it cannot be read.
        int getIntHeaderValue(DWORD query) const;
        int statusCode() const { return getIntHeaderValue(HTTP_QUERY_STATUS_CODE); }
        // The text of a header (an HTTP_QUERY_* code, or a custom header by name); empty when absent.
        std::string headerText(DWORD query, const char* name = nullptr) const;

        // One read of up to `size` body bytes; 0 when the body has ended.
        size_t readContent(char* buffer, size_t size);
        // The whole body, at most kMaxContentSize bytes. A body that ends before its
        // Content-Length is an error: the connection broke, the bytes are not the answer.
        void saveToBuffer(std::vector<char>& buffer);
        std::string contentAsText();
        // The buffer size after a read has left `received` bytes in a buffer of `size`: 16 KiB
        // more than received once less than 1000 bytes are free.
        static size_t grownBufferSize(size_t received, size_t size);
        // Streams the body into a temporary file beside `path`, then moves it over `path`. A
        // failure leaves `path` as it was and no temporary file behind.
        void saveToFile(const std::string& path);

    private:
        void checkDeadline(unsigned long long start) const;
        void checkComplete(unsigned long long received) const;

        // Members are destroyed bottom-up: the request closes first, the session last.
        AutoInternetHandle session_;
        AutoInternetHandle connection_;
        AutoInternetHandle request_;
    };

    // The thread of a request's send, as a test replaces it. `startThread` starts the send's
    // thread (null: it could not start); `jobReleased` hears every release of a send's job, by
    // the caller or by the send's thread. A null member keeps the system's own; a send keeps the
    // hooks it started with.
    struct SendThreadSeam {
        HANDLE (*startThread)(LPTHREAD_START_ROUTINE routine, void* parameter) = nullptr;
        void (*jobReleased)() = nullptr;
    };
    static void setSendThreadSeam(const SendThreadSeam& seam);

    explicit HttpConnection(std::string url) : url(std::move(url)) {}

    // `url` as connect() splits it. Throws as connect() does for a URL it cannot split; any
    // scheme other than http and https is kOther.
    static ParsedUrl parseUrl(const std::string& url);

    // Opens, sends, follows up to maxRedirects redirects and, with `checkStatus`, requires
    // status 200. A redirect it does not follow is logged with its status and Location; it is
    // then the answer, which `checkStatus` refuses as an http_error.
    Response connect(bool checkStatus);

    std::string url;
    bool allowHttp = false;
    // The system's own error and credential dialogs may be shown (never in a silent run).
    bool interactive = false;
    Method method = GET;
    std::string userAgent = "quor_installer";
    std::string body;
    // Redirects (301, 302, 303, 307, 308) that connect() may follow, at most kRedirectLimit. Each
    // must lead to https (http only with allowHttp) on an allowed host, without credentials.
    int maxRedirects = 0;

private:
    Response request(const std::string& address);
    // Sends the request within kSendDeadlineMs; the handles stay the caller's unless the deadline
    // passed.
    void sendRequest(AutoInternetHandle& session, AutoInternetHandle& connection, AutoInternetHandle& request);
    void checkResponseStatus(const Response& response) const;
    bool redirectTarget(const std::string& from, const std::string& location, std::string& target) const;
};
