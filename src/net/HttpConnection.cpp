#include "net/HttpConnection.h"

#include <cstring>
#include <ios>
#include <utility>

#include "base/Logger.h"
#include "base/SystemErrorText.h"
#include "base/Tstrings.h"
#include "base/VekError.h"
#include "net/AllowedHost.h"
#include "net/RequestTarget.h"
#include "system/FileUtils.h"

// Every error of a request's set-up is reported as raised by connect(), whichever step found it.
#define QRT_THROW_FROM_CONNECT(error) \
    throwVekError((error), SourceLocation{__FILE__, static_cast<unsigned>(__LINE__), "HttpConnection::connect"})

namespace {

const size_t kUnknownLengthBufferSize = 65536;
// Room beyond the announced length, a little more than kMinimumFreeSpace. With a length of 5000
// the buffer starts at 6024 bytes; after the whole body 1024 are still free, so it need not grow
// and the last read, which reports the end, still has somewhere to write.
const size_t kKnownLengthSlack = 1024;
const size_t kGrowthStep = 16384;
const size_t kMinimumFreeSpace = 1000;
const size_t kFilePieceSize = 65536;
const DWORD kDialogFlags =
    FLAGS_ERROR_UI_FILTER_FOR_ERRORS | FLAGS_ERROR_UI_FLAGS_CHANGE_OPTIONS | FLAGS_ERROR_UI_FLAGS_GENERATE_DATA;

HttpConnection::SendThreadSeam sendThreadSeam;

HANDLE startSystemThread(LPTHREAD_START_ROUTINE routine, void* parameter) {
    return CreateThread(nullptr, 0, routine, parameter, 0, nullptr);
}

const wchar_t* verbOf(HttpConnection::Method method) {
    switch (method) {
        case HttpConnection::POST: return L"POST";
        case HttpConnection::HEAD: return L"HEAD";
        default: return L"GET";
    }
}

// One send of a request on a thread of its own, which the caller waits for up to a deadline: a
// silent run must never wait for ever, and the library's own limits leave waits uncovered (a TLS
// handshake that the server never answers held a request for more than ten minutes, and closing
// its handle from another thread does not end that wait). A send that misses the deadline is
// left to its thread, which owns the request's handles from then on and closes them whenever the
// library lets go; the caller goes on without them.
class DeadlineSend {
public:
    // Takes the handles; they come back through finish() when the send ended in time.
    DeadlineSend(AutoInternetHandle& session, AutoInternetHandle& connection, AutoInternetHandle& request,
                 const std::string& body)
        : job_(new Job), startThread_(sendThreadSeam.startThread ? sendThreadSeam.startThread : startSystemThread) {
        job_->released = sendThreadSeam.jobReleased;
        job_->session = std::move(session);
        job_->connection = std::move(connection);
        job_->request = std::move(request);
        job_->body = body;
        job_->done.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    }
    ~DeadlineSend() { release(job_); }
    DeadlineSend(const DeadlineSend&) = delete;
    DeadlineSend& operator=(const DeadlineSend&) = delete;

    // Sends and waits up to `milliseconds`; false when the deadline passed first. Without an
    // event or a thread the send runs on the caller's thread, without a deadline; the job then
    // has the caller as its only owner and stays whole until the caller lets it go.
    bool run(DWORD milliseconds) {
        if (job_->done) {
            // The thread's reference, taken before the thread can let it go, and given back when
            // no thread started.
            InterlockedIncrement(&job_->references);
            AutoHandleT thread(startThread_(&DeadlineSend::sendOnThread, job_));
            if (thread) return WaitForSingleObject(job_->done.get(), milliseconds) == WAIT_OBJECT_0;
            InterlockedDecrement(&job_->references);
        }
        QRT_LOG_WARNING("The request's send runs without a deadline: error " << GetLastError());
        send(*job_);
        return true;
    }
    // After run() returned true: the send's result, and the handles back to the caller.
    BOOL finish(AutoInternetHandle& session, AutoInternetHandle& connection, AutoInternetHandle& request,
                DWORD& error) {
        session = std::move(job_->session);
        connection = std::move(job_->connection);
        request = std::move(job_->request);
        error = job_->error;
        return job_->sent;
    }

private:
    struct Job {
        volatile LONG references = 1;
        AutoInternetHandle session, connection, request;
        std::string body;
        BOOL sent = FALSE;
        DWORD error = ERROR_SUCCESS;
        AutoHandleT done;
        void (*released)() = nullptr;
    };

    static void send(Job& job) {
        void* data = job.body.empty() ? nullptr : &job.body[0];
        job.sent = HttpSendRequestW(job.request.get(), nullptr, 0, data, static_cast<DWORD>(job.body.size()));
        job.error = job.sent ? ERROR_SUCCESS : GetLastError();
    }
    // The send's own thread: tells the caller, then lets go of its reference.
    static DWORD WINAPI sendOnThread(LPVOID parameter) {
        Job* job = static_cast<Job*>(parameter);
        send(*job);
        SetEvent(job->done.get());
        release(job);
        return 0;
    }
    // The last of the caller and the thread to let go deletes the job, with any handles it holds.
    // Each owner lets go once.
    static void release(Job* job) {
        if (job->released) job->released();
        if (InterlockedDecrement(&job->references) == 0) delete job;
    }

    Job* job_;
    HANDLE (*startThread_)(LPTHREAD_START_ROUTINE, void*);
};

// The text of a WinINet error code is in the library's own message table.
std::string internetErrorText(DWORD code) { return systemMessageText(code, GetModuleHandleW(L"wininet.dll")); }

// A limit that the library refuses is logged and the remaining ones are still set; the request
// goes on without it.
void setTimeouts(HINTERNET handle) {
    const std::pair<DWORD, DWORD> limits[] = {
        {INTERNET_OPTION_CONNECT_TIMEOUT, HttpConnection::kConnectTimeoutMs},
        {INTERNET_OPTION_SEND_TIMEOUT, HttpConnection::kSendTimeoutMs},
        {INTERNET_OPTION_RECEIVE_TIMEOUT, HttpConnection::kReceiveTimeoutMs},
    };
    for (const auto& limit : limits) {
        // A writable copy, because the option's buffer parameter is not const.
        DWORD value = limit.second;
        if (!InternetSetOptionW(handle, limit.first, &value, sizeof(value))) {
            const DWORD error = GetLastError();
            QRT_LOG_WARNING("InternetSetOption(" << limit.first << ") failed: " << internetErrorText(error));
        }
    }
}

// The pieces of a URL as the library splits it.
struct UrlParts {
    INTERNET_SCHEME scheme = INTERNET_SCHEME_UNKNOWN;
    // `object` is the path with the extra info (such as "?a=1") joined to it, in the form
    // HttpOpenRequestW takes.
    std::wstring host, user, password, object;
    INTERNET_PORT port = 0;
};

UrlParts crackUrl(const std::string& url) {
    const std::wstring wide = tstrings::toUtf16(url);
    URL_COMPONENTSW parts = {};
    parts.dwStructSize = sizeof(parts);
    parts.dwSchemeLength = parts.dwHostNameLength = parts.dwUserNameLength = parts.dwPasswordLength =
        parts.dwUrlPathLength = parts.dwExtraInfoLength = 1;
    if (wide.empty() || !InternetCrackUrlW(wide.c_str(), static_cast<DWORD>(wide.size()), 0, &parts))
        QRT_THROW_FROM_CONNECT(HttpConnection::network_error("InternetCrackUrl failed", GetLastError()));
    auto text = [](const wchar_t* start, DWORD length) {
        return start ? std::wstring(start, length) : std::wstring();
    };
    UrlParts result;
    result.scheme = parts.nScheme;
    result.host = text(parts.lpszHostName, parts.dwHostNameLength);
    result.user = text(parts.lpszUserName, parts.dwUserNameLength);
    result.password = text(parts.lpszPassword, parts.dwPasswordLength);
    result.port = parts.nPort;
    std::wstring object = text(parts.lpszUrlPath, parts.dwUrlPathLength);
    if (object.empty()) object = L"/";
    object += text(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    // The library would send the object's text in the ANSI code page; encoded, it is ASCII.
    result.object = tstrings::toUtf16(percentEncodeRequestTarget(tstrings::toUtf8(object)));
    return result;
}

// The pointer belongs to `text`, so it is good only as long as that string lives unchanged. Null
// tells the library that there is no user or password, which differs from an empty one.
const wchar_t* orNull(const std::wstring& text) { return text.empty() ? nullptr : text.c_str(); }

bool isRedirect(int status) {
    return status == HTTP_STATUS_MOVED || status == HTTP_STATUS_REDIRECT || status == HTTP_STATUS_REDIRECT_METHOD ||
           status == HTTP_STATUS_REDIRECT_KEEP_VERB || status == 308;
}

// A Location, absolute or relative, as an absolute URL beside `base`; empty when it does not combine.
std::string absoluteLocation(const std::string& base, const std::string& location) {
    const std::wstring wideBase = tstrings::toUtf16(base), wideLocation = tstrings::toUtf16(location);
    DWORD length = 0;
    // This call has no buffer and is expected to fail; it is made for the length it reports,
    // terminating zero included. A length still at 0 means that the two do not combine.
    InternetCombineUrlW(wideBase.c_str(), wideLocation.c_str(), nullptr, &length, ICU_NO_ENCODE);
    if (length == 0) return std::string();
    std::wstring combined(length + 1, L'\0');
    if (!InternetCombineUrlW(wideBase.c_str(), wideLocation.c_str(), &combined[0], &length, ICU_NO_ENCODE))
        return std::string();
    // After success the length no longer counts the terminating zero, so this cuts off the zero
    // and the spare character.
    combined.resize(length);
    return tstrings::toUtf8(combined);
}

// WinINet reads bytes without a status line as an HTTP/0.9 body with status 200, and under Wine
// makes up the status line "HTTP/1.0 200 OK" for it, with no header at all. An HTTP/1.x answer
// starts with its status line and carries headers (every server sends at least its length,
// date or server name); anything else is not taken as an answer.
void requireHttp1(HINTERNET request) {
    std::wstring raw(1024, L'\0');
    DWORD size = static_cast<DWORD>(raw.size() * sizeof(wchar_t));
    if (!HttpQueryInfoW(request, HTTP_QUERY_RAW_HEADERS_CRLF, &raw[0], &size, nullptr)) {
        // Sizes are in bytes here, not characters: a request for 3000 bytes gives 1501 characters,
        // one of them spare. Any other failure sets the size to 0, which leaves an empty text that
        // is refused below.
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) size = 0;
        else {
            raw.assign(size / sizeof(wchar_t) + 1, L'\0');
            if (!HttpQueryInfoW(request, HTTP_QUERY_RAW_HEADERS_CRLF, &raw[0], &size, nullptr)) size = 0;
        }
    }
    raw.resize(size / sizeof(wchar_t));
    // Without a line break `lineEnd` is npos: the whole text is then taken as the status line and
    // counts as having no headers.
    const size_t lineEnd = raw.find(L"\r\n");
    const std::string statusLine = tstrings::toUtf8(raw.substr(0, lineEnd));
    // The search for a colon starts at the end of the status line, so a colon inside the status
    // line does not pass for a header.
    const bool hasHeaders = lineEnd != std::wstring::npos && raw.find(L':', lineEnd) != std::wstring::npos;
    if (statusLine.compare(0, 7, "HTTP/1.") != 0 || !hasHeaders)
        QRT_THROW_FROM_CONNECT(HttpConnection::exception("Not an HTTP/1.x answer ('" + statusLine.substr(0, 40) + "')"));
}

}  // namespace

HttpConnection::network_error::network_error(const std::string& step, DWORD code)
    : exception(step + ": " + internetErrorText(code)), code_(code) {}

HttpConnection::http_error::http_error(int status)
    : exception("Http error, status: " + std::to_string(status)), status_(status) {}

// The limit is shown in whole megabytes, 1048576 / 1048576 = 1. A size of -1 gives "Content size
// exceeds maximum size (1 MB), size is unknown".
HttpConnection::content_is_too_big::content_is_too_big(long long size)
    : exception("Content size exceeds maximum size (" + std::to_string(kMaxContentSize / 1048576) + " MB), size is " +
                (size >= 0 ? std::to_string(size) + " bytes" : std::string("unknown"))) {}

void HttpConnection::setSendThreadSeam(const SendThreadSeam& seam) { sendThreadSeam = seam; }

// Uses the same crackUrl() as request(), so the host that a rule checks is the host that the
// request connects to. Splitting the URL another way here would break that.
ParsedUrl HttpConnection::parseUrl(const std::string& url) {
    const UrlParts parts = crackUrl(url);
    ParsedUrl parsed;
    parsed.scheme = parts.scheme == INTERNET_SCHEME_HTTPS  ? ParsedUrl::kHttps
                    : parts.scheme == INTERNET_SCHEME_HTTP ? ParsedUrl::kHttp
                                                           : ParsedUrl::kOther;
    parsed.host = tstrings::toUtf8(parts.host);
    parsed.port = parts.port;
    parsed.user = tstrings::toUtf8(parts.user);
    parsed.password = tstrings::toUtf8(parts.password);
    return parsed;
}

HttpConnection::Response HttpConnection::connect(bool checkStatus) {
    // A copy that moves along with the redirects; `url` itself stays as the caller set it.
    std::string address = url;
    for (int followed = 0;; ++followed) {
        Response response = request(address);
        // An unreadable status is -1: it is no redirect, and with `checkStatus` it ends as an
        // http_error.
        const int status = response.statusCode();
        if (isRedirect(status)) {
            const std::string location = response.headerText(HTTP_QUERY_LOCATION);
            std::string target;
            // `followed` counts the redirects already taken. With maxRedirects 1 the first
            // redirect passes (0 < 1) and a second one does not (1 < 1), so it becomes the answer.
            // With maxRedirects 10 the fixed limit of 3 decides, which makes four requests at
            // most.
            if (followed < maxRedirects && followed < kRedirectLimit && redirectTarget(address, location, target)) {
                QRT_LOG_INFO("Following redirect (status " << status << ") to " << target);
                // Going round again destroys `response`, so the old handles are closed before the
                // next request opens its own.
                address = target;
                continue;
            }
            QRT_LOG_ERROR("Redirect not followed: status " << status << ", Location: " << location << " ("
                                                           << followed << " of " << maxRedirects << " followed)");
        }
        if (checkStatus) checkResponseStatus(response);
        return response;
    }
}

// `target` may be filled in even when the result is false, so it must be used only after true.
bool HttpConnection::redirectTarget(const std::string& from, const std::string& location, std::string& target) const {
    if (location.empty()) return false;
    // The check needs the combined URL, not the Location as sent: "//other.example/x" names no
    // scheme, yet beside an https address it leads to another host.
    target = absoluteLocation(from, location);
    try {
        return !target.empty() && isAllowedAddress(parseUrl(target), allowHttp, allowedHostDomains());
    } catch (const std::exception& error) {
        // parseUrl() throws for a target it cannot split. That must not end connect(): the
        // redirect is just not followed and stays the answer.
        QRT_LOG_CAUGHT(error);
    }
    return false;
}

HttpConnection::Response HttpConnection::request(const std::string& address) {
    const UrlParts parts = crackUrl(address);
    // Both scheme checks come before any handle is opened, so a refused address causes no traffic.
    // They run for redirect targets too.
    if (parts.scheme != INTERNET_SCHEME_HTTP && parts.scheme != INTERNET_SCHEME_HTTPS)
        QRT_THROW_FROM_CONNECT(exception("Invalid scheme"));
    if (parts.scheme == INTERNET_SCHEME_HTTP && !allowHttp) QRT_THROW_FROM_CONNECT(exception("Http is disabled"));

    AutoInternetHandle session(
        InternetOpenW(tstrings::toUtf16(userAgent).c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session) QRT_THROW_FROM_CONNECT(network_error("InternetOpen failed", GetLastError()));
    // Handles opened from the session inherit its options; they are set once more on the request
    // handle below.
    setTimeouts(session.get());

    AutoInternetHandle connection(InternetConnectW(session.get(), parts.host.c_str(), parts.port, orNull(parts.user),
                                                   orNull(parts.password), INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection) QRT_THROW_FROM_CONNECT(network_error("InternetConnect failed", GetLastError()));

    // The null entry marks the end of the list for the library.
    const wchar_t* acceptTypes[] = {L"*/*", nullptr};
    // INTERNET_FLAG_NO_AUTO_REDIRECT is what brings a redirect back to connect() as a status.
    // Without it the library would contact the target before redirectTarget() had looked at it.
    DWORD flags =
        INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_AUTO_REDIRECT;
    // InternetConnectW is given only host and port, so encryption depends on this flag: without it
    // an https address would be spoken to in plain HTTP.
    if (parts.scheme == INTERNET_SCHEME_HTTPS) flags |= INTERNET_FLAG_SECURE;
    AutoInternetHandle request(HttpOpenRequestW(connection.get(), verbOf(method), parts.object.c_str(), nullptr,
                                                nullptr, acceptTypes, flags, 0));
    if (!request) QRT_THROW_FROM_CONNECT(network_error("HttpOpenRequest failed", GetLastError()));
    setTimeouts(request.get());

    // Empties the three handles and fills them again before it returns; when it throws after a
    // missed deadline they stay empty.
    sendRequest(session, connection, request);
    return Response(std::move(session), std::move(connection), std::move(request));
}

void HttpConnection::sendRequest(AutoInternetHandle& session, AutoInternetHandle& connection,
                                 AutoInternetHandle& handle) {
    DeadlineSend send(session, connection, handle, body);
    // On a missed deadline no call has failed on this thread, so the error code is given outright
    // instead of read from GetLastError(). The exception destroys `send`, which leaves the job to
    // its thread.
    if (!send.run(kSendDeadlineMs))
        QRT_THROW_FROM_CONNECT(network_error("HttpSendRequest failed (no answer within " +
                                                 std::to_string(kSendDeadlineMs / 1000) + " s)",
                                             ERROR_INTERNET_TIMEOUT));
    DWORD error = ERROR_SUCCESS;
    const BOOL sent = send.finish(session, connection, handle, error);
    // Taken only now because `handle` is empty while `send` holds the request.
    const HINTERNET request = handle.get();
    if (!sent) {
        if (interactive) {
            const DWORD answer = InternetErrorDlg(GetDesktopWindow(), request, error, kDialogFlags, nullptr);
            if (answer == ERROR_INTERNET_FORCE_RETRY ||
                (error == ERROR_INTERNET_CLIENT_AUTH_CERT_NEEDED && answer == ERROR_SUCCESS))
                return;
        }
        QRT_THROW_FROM_CONNECT(network_error("HttpSendRequest failed", error));
    }
    DWORD status = 0;
    DWORD size = sizeof(status);
    // With the number flag the library writes a DWORD into `status` instead of text.
    if (!HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
        QRT_THROW_FROM_CONNECT(network_error("cannot get response status code", GetLastError()));
    // Having a status is not enough: the query above also succeeds with the 200 made up for bytes
    // that carry no status line.
    requireHttp1(request);
    if ((status == HTTP_STATUS_DENIED || status == HTTP_STATUS_PROXY_AUTH_REQ) && interactive)
        InternetErrorDlg(GetDesktopWindow(), request, ERROR_INTERNET_INCORRECT_PASSWORD, kDialogFlags, nullptr);
}

void HttpConnection::checkResponseStatus(const Response& response) const {
    const int status = response.statusCode();
    // Only 200 passes. Other successes such as 204 or 206 are refused as well, since callers
    // expect a full body.
    if (status == HTTP_STATUS_OK) return;
    // The text comparison is case-sensitive. export_compliance_error derives from http_error, so a
    // handler that tells them apart must catch it first.
    if (status == HTTP_STATUS_FORBIDDEN &&
        response.headerText(HTTP_QUERY_STATUS_TEXT).find("Export Denied") != std::string::npos)
        QRT_THROW_FROM_CONNECT(export_compliance_error());
    QRT_THROW_FROM_CONNECT(http_error(status));
}

HttpConnection::Response::Response(AutoInternetHandle session, AutoInternetHandle connection,
                                   AutoInternetHandle request)
    : session_(std::move(session)), connection_(std::move(connection)), request_(std::move(request)) {}

HttpConnection::Response::~Response() = default;

// A member-by-member move would replace the session first and so close it under its open
// connection and request. The old request and connection are therefore closed before. Without the
// self-check an object assigned to itself would lose both.
HttpConnection::Response& HttpConnection::Response::operator=(Response&& other) noexcept {
    if (this != &other) {
        request_.reset();
        connection_.reset();
        session_ = std::move(other.session_);
        connection_ = std::move(other.connection_);
        request_ = std::move(other.request_);
    }
    return *this;
}

bool HttpConnection::Response::getHeaderValue(std::vector<char>& buffer, const char* name, DWORD query) const {
    // The library asks for a bigger buffer at most a few times; a value that keeps growing is refused.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // A custom query reads the header's name from the same buffer that receives the value. It
        // is copied in anew on each attempt, so a retry does not depend on what the failed call
        // left there.
        if (name) {
            const size_t nameSize = std::strlen(name) + 1;
            if (buffer.size() < nameSize) buffer.resize(nameSize);
            std::memcpy(buffer.data(), name, nameSize);
        }
        DWORD length = static_cast<DWORD>(buffer.size());
        // An empty buffer is passed as null, and the call then only reports the length needed.
        if (HttpQueryInfoA(request_.get(), query, buffer.empty() ? nullptr : buffer.data(), &length, nullptr)) {
            buffer.resize(length);
            return true;
        }
        const DWORD error = GetLastError();
        // Only a buffer that is too small is worth another attempt. A buffer of 256 told to hold
        // 300 becomes 301; told a length below 256 it doubles to 512, so each attempt gets more
        // room than the last.
        if (error != ERROR_INSUFFICIENT_BUFFER) {
            QRT_LOG_ERROR("Cannot get header value (" << query << (name ? std::string(", name=") + name : std::string())
                                                      << "): " << internetErrorText(error));
            return false;
        }
        // One more than asked: the ANSI query may count the value without its terminating zero.
        buffer.resize(length >= buffer.size() ? length + 1 : buffer.size() * 2);
    }
    QRT_LOG_ERROR("Cannot get header value (" << query << "): the value keeps growing");
    return false;
}

int HttpConnection::Response::getIntHeaderValue(DWORD query) const {
    // Four bytes, the size of the DWORD that a number query writes; any other length coming back
    // is not taken as a number.
    std::vector<char> buffer(4);
    if (!getHeaderValue(buffer, nullptr, query | HTTP_QUERY_FLAG_NUMBER)) return -1;
    if (buffer.size() != 4) {
        QRT_LOG_ERROR("getHeaderValue(" << query << ") returned unexpected size: " << buffer.size());
        return -1;
    }
    int value = 0;
    std::memcpy(&value, buffer.data(), sizeof(value));
    return value;
}

std::string HttpConnection::Response::headerText(DWORD query, const char* name) const {
    std::vector<char> buffer(256);
    if (!getHeaderValue(buffer, name, query)) return std::string();
    // The buffer has been cut to the value's length, so no terminating zero ends up in the string.
    return std::string(buffer.begin(), buffer.end());
}

// A read may return fewer bytes than asked; only 0 means the end. `size` must be above 0, or the
// empty read would look like the end of the body, and it must fit a DWORD.
size_t HttpConnection::Response::readContent(char* buffer, size_t size) {
    DWORD read = 0;
    if (!InternetReadFile(request_.get(), buffer, static_cast<DWORD>(size), &read))
        QRT_THROW(network_error("InternetReadFile failed", GetLastError()));
    return read;
}

void HttpConnection::Response::checkComplete(unsigned long long received) const {
    // Without a readable length (-1) there is nothing to compare and the body passes as it is.
    // With a length of 1000, 700 received bytes throw, while 1000 or more pass.
    const int length = getIntHeaderValue(HTTP_QUERY_CONTENT_LENGTH);
    if (length >= 0 && received < static_cast<unsigned long long>(length))
        QRT_THROW(exception("Content ended after " + std::to_string(received) + " of " + std::to_string(length) +
                            " bytes"));
}

// Callers check after each read. A server that sends a few bytes at a time stays within the
// receive limit on every read, and only this total ends it. It does not interrupt a read that is
// under way.
void HttpConnection::Response::checkDeadline(unsigned long long start) const {
    if (GetTickCount64() - start > kBodyDeadlineMs)
        QRT_THROW(network_error("InternetReadFile failed", ERROR_INTERNET_TIMEOUT));
}

// `received` must not exceed `size`, or the unsigned difference wraps. With 65000 of 65536
// received, 536 bytes are free and the size becomes 65000 + 16384 = 81384; with 60000 received it
// stays 65536. The result is never smaller than `size`.
size_t HttpConnection::Response::grownBufferSize(size_t received, size_t size) {
    return size - received < kMinimumFreeSpace ? received + kGrowthStep : size;
}

void HttpConnection::Response::saveToBuffer(std::vector<char>& buffer) {
    const unsigned long long start = GetTickCount64();
    const int length = getIntHeaderValue(HTTP_QUERY_CONTENT_LENGTH);
    // Refuses an announced excess before a single byte is read; a body of exactly kMaxContentSize
    // still passes.
    if (length > static_cast<long long>(kMaxContentSize)) QRT_THROW(content_is_too_big(length));
    buffer.assign(length >= 0 ? static_cast<size_t>(length) + kKnownLengthSlack : kUnknownLengthBufferSize, 0);
    size_t received = 0;
    for (;;) {
        // The address is worked out afresh each time because the resize below may move the bytes.
        // At least 1000 bytes are free here, so a result of 0 can only mean the end.
        const size_t read = readContent(buffer.data() + received, buffer.size() - received);
        if (read == 0) break;
        received += read;
        // Counted again because the length may be missing or too low. The total is unknown at this
        // point, hence -1.
        if (received > kMaxContentSize) QRT_THROW(content_is_too_big(-1));
        buffer.resize(grownBufferSize(received, buffer.size()));
        checkDeadline(start);
    }
    checkComplete(received);
    buffer.resize(received);
}

// The bytes are taken as they come, without any conversion of their character set.
std::string HttpConnection::Response::contentAsText() {
    std::vector<char> buffer;
    saveToBuffer(buffer);
    return std::string(buffer.begin(), buffer.end());
}

void HttpConnection::Response::saveToFile(const std::string& path) {
    const size_t separator = path.find_last_of("\\/");
    // The temporary file goes into the target's own folder because the move at the end does not
    // copy between volumes. "out.bin" has no separator and gives ".".
    const std::string folder = separator == std::string::npos ? std::string(".") : path.substr(0, separator);
    const std::string temporary = FileUtils::createTempFile(folder, "vek", "tmp");
    try {
        {
            // TRUNCATE_EXISTING relies on createTempFile() having created the file. It is opened
            // without sharing, so the inner block must close it before the move.
            AutoFileHandle file(CreateFileW(tstrings::toUtf16(temporary).c_str(), GENERIC_WRITE, 0, nullptr,
                                            TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!file) throw std::ios_base::failure("cannot open file: " + systemMessageText(GetLastError()));
            // No size limit applies here, unlike in saveToBuffer(): memory use stays at one piece,
            // and the deadline is what bounds the body.
            const unsigned long long start = GetTickCount64();
            unsigned long long received = 0;
            std::vector<char> piece(kFilePieceSize);
            for (size_t read; (read = readContent(piece.data(), piece.size())) != 0;) {
                DWORD written = 0;
                if (!WriteFile(file.get(), piece.data(), static_cast<DWORD>(read), &written, nullptr) || written != read)
                    throw std::ios_base::failure("cannot write file: " + systemMessageText(GetLastError()));
                received += read;
                checkDeadline(start);
            }
            // Must come before the move, so that a body cut short never replaces the file at
            // `path`.
            checkComplete(received);
        }
        if (!MoveFileExW(tstrings::toUtf16(temporary).c_str(), tstrings::toUtf16(path).c_str(),
                         MOVEFILE_REPLACE_EXISTING))
            throw std::ios_base::failure("cannot move file: " + systemMessageText(GetLastError()));
    } catch (...) {
        // Leaving the inner block has already closed the file, so it can be deleted here. The
        // failure itself goes on to the caller.
        FileUtils::tryDeleteFile(temporary);
        throw;
    }
}
