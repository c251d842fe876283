#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <cctype>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "base/Tstrings.h"
#include "net/HttpConnection.h"
#include "net/NetUtils.h"
#include "net/test/TestServers.h"
#include "system/FileUtils.h"
#include "system/SysInfo.h"
#include "system/test/LogTail.h"

namespace {

using testservers::httpsUrl;
using testservers::httpUrl;

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

HttpConnection plain(const std::string& path) {
    HttpConnection connection(httpUrl(path));
    connection.allowHttp = true;
    return connection;
}

// The message of what connect(true) and reading the body throw, or "" when nothing is thrown.
std::string failureOf(HttpConnection connection) {
    try {
        connection.connect(true).contentAsText();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

class HttpConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testservers::available()) << "run through tests/net/with-servers.sh";
        testservers::clearRecordedRequests();
    }
};

TEST_F(HttpConnectionTest, BodiesUpToOneMebibyteAreRead) {
    const struct {
        const char* path;
        size_t size;
    } cases[] = {
        {"/body?size=0", 0},
        {"/body?size=1048576", 1048576},
        {"/body?size=1048576&length=0", 1048576},
        {"/body?size=200000&length=0", 200000},  // grows past its first 64 KiB without a length
    };
    for (const auto& c : cases) {
        HttpConnection connection = plain(c.path);
        std::vector<char> body;
        connection.connect(true).saveToBuffer(body);
        ASSERT_EQ(body.size(), c.size) << c.path;
        if (c.size) {
            EXPECT_EQ(body[c.size - 1], static_cast<char>(32 + (c.size - 1) % 95)) << c.path;
        }
    }
}

TEST_F(HttpConnectionTest, OneByteMoreIsRefusedWithTheKnownSize) {
    const std::string announced = failureOf(plain("/body?size=1048577"));
    EXPECT_TRUE(endsWith(announced, "Content size exceeds maximum size (1 MB), size is 1048577 bytes")) << announced;
    const std::string unannounced = failureOf(plain("/body?size=1048577&length=0"));
    EXPECT_TRUE(endsWith(unannounced, "Content size exceeds maximum size (1 MB), size is unknown")) << unannounced;
}

TEST(HttpConnectionBuffer, GrowsIn16KiBStepsWhenLessThan1000BytesAreFree) {
    const struct {
        size_t received, size, grown;
    } cases[] = {
        {0, 65536, 65536}, {64536, 65536, 65536}, {64537, 65536, 64537 + 16384}, {65536, 65536, 65536 + 16384},
        {81000, 81921, 81000 + 16384}, {1000, 2024, 2024},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HttpConnection::Response::grownBufferSize(c.received, c.size), c.grown) << c.received;
}

TEST_F(HttpConnectionTest, SchemesAndPlainHttpAreChecked) {
    EXPECT_TRUE(endsWith(failureOf(HttpConnection("ftp://localhost/file")), "at HttpConnection::connect(): Invalid scheme"));
    EXPECT_TRUE(endsWith(failureOf(HttpConnection(httpUrl("/"))), "at HttpConnection::connect(): Http is disabled"));
    EXPECT_NE(failureOf(HttpConnection("not a url")).find("InternetCrackUrl failed"), std::string::npos);
    EXPECT_EQ(failureOf(plain("/")), "");
}

TEST_F(HttpConnectionTest, AnEmptyPathRequestsTheRoot) {
    HttpConnection connection(httpUrl(""));
    connection.allowHttp = true;
    connection.connect(true);
    const auto requests = testservers::recordedRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/");
    EXPECT_EQ(requests[0].userAgent, "quor_installer");
}

// An address given with text outside ASCII and blanks (an administrator's "InstallerXmlURL")
// asks the server for that path: the request line carries its UTF-8 bytes percent-encoded, the
// same whether the address came encoded or not, whatever the ANSI code page.
TEST_F(HttpConnectionTest, PathAndQueryAreSentPercentEncodedInUtf8) {
    const std::string name = "\xC3\x9C" "bersicht \xE6\x96\x87\xE6\x9B\xB8.xml";  // "Übersicht 文書.xml"
    const std::string sent = "/files/%C3%9Cbersicht%20%E6%96%87%E6%9B%B8.xml?lang=%E6%96%87%20x";
    testservers::serveFile(name, "the document");
    for (const std::string& path : {"/files/" + name + "?lang=\xE6\x96\x87 x", sent}) {
        testservers::clearRecordedRequests();
        std::string answer;
        try {
            answer = HttpConnection(httpsUrl(path)).connect(true).contentAsText();
        } catch (const std::exception& error) {
            answer = error.what();
        }
        EXPECT_EQ(answer, "the document") << path;
        const auto requests = testservers::recordedRequests();
        ASSERT_EQ(requests.size(), 1u) << path;
        EXPECT_EQ(requests[0].path, sent) << path;
    }
}

TEST_F(HttpConnectionTest, ForbiddenWithExportDeniedIsAnExportComplianceError) {
    try {
        plain("/status?code=403&reason=Export+Denied").connect(true);
        FAIL() << "no error";
    } catch (const HttpConnection::export_compliance_error& error) {
        EXPECT_EQ(error.status(), 403);
        EXPECT_TRUE(endsWith(error.what(), "Http error, status: 403"));
    }
    try {
        plain("/status?code=403&reason=Forbidden").connect(true);
        FAIL() << "no error";
    } catch (const HttpConnection::export_compliance_error&) {
        FAIL() << "not an export error";
    } catch (const HttpConnection::http_error& error) {
        EXPECT_EQ(error.status(), 403);
    }
}

TEST_F(HttpConnectionTest, StatusIsCheckedOnlyWhenAsked) {
    EXPECT_EQ(plain("/status?code=404").connect(false).statusCode(), 404);
    try {
        plain("/status?code=500").connect(true);
        FAIL() << "no error";
    } catch (const HttpConnection::http_error& error) {
        EXPECT_EQ(error.status(), 500);
    }
}

TEST_F(HttpConnectionTest, LongHeadersAreReadInFull) {
    // Longer than the first buffer; the library itself keeps header lines below 4 KiB.
    HttpConnection connection = plain("/header?name=X-Long&size=3000");
    const std::string value = connection.connect(true).headerText(HTTP_QUERY_CUSTOM, "X-Long");
    EXPECT_EQ(value.size(), 3000u);
    EXPECT_EQ(value.find_first_not_of('h'), std::string::npos);
    HttpConnection country = plain("/country?value=DE");
    country.method = HttpConnection::HEAD;
    HttpConnection::Response response = country.connect(true);
    EXPECT_EQ(response.headerText(HTTP_QUERY_CUSTOM, "COUNTRY"), "DE");
    EXPECT_EQ(response.headerText(HTTP_QUERY_CUSTOM, "Missing"), "");
}

TEST_F(HttpConnectionTest, HttpsPostCarriesBodyAndAgent) {
    HttpConnection connection(httpsUrl("/collect,suite"));
    connection.method = HttpConnection::POST;
    connection.userAgent = "qupdate";
    connection.body = "<request>x</request>";
    EXPECT_EQ(connection.connect(true).contentAsText(), "ok");
    const auto requests = testservers::recordedRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/collect,suite");
    EXPECT_EQ(requests[0].body, "<request>x</request>");
    EXPECT_EQ(requests[0].userAgent, "qupdate");
}

TEST_F(HttpConnectionTest, AServerThatNeverAnswersEndsTheRequest) {
    const auto start = std::chrono::steady_clock::now();
    const std::string failure = failureOf(plain("/silent"));
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
    EXPECT_NE(failure.find("HttpSendRequest failed"), std::string::npos) << failure;
    // Without limits this waits for the server's hour; the bound only tells that from the request's
    // own limits, with room for a machine many times slower.
    const long limits = static_cast<long>(
        (HttpConnection::kConnectTimeoutMs + HttpConnection::kSendTimeoutMs + HttpConnection::kReceiveTimeoutMs) / 1000);
    EXPECT_LT(seconds.count(), 10 * limits) << failure;
}

// A port on 127.0.0.1 that takes connections (the system completes them) and never reads or
// answers on them.
class StalledListener {
public:
    StalledListener() {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int length = sizeof(address);
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && listen(listener_, 4) == 0 &&
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~StalledListener() {
        if (listener_ != INVALID_SOCKET) closesocket(listener_);
        WSACleanup();
    }
    unsigned short port() const { return port_; }

private:
    SOCKET listener_ = INVALID_SOCKET;
    unsigned short port_ = 0;
};

// The library's own limits do not end a TLS handshake that the server never answers (it held a
// request for more than ten minutes); the send's deadline does. Without it this test waits for
// CTest's limit. The send left behind holds up no later request.
TEST_F(HttpConnectionTest, AHandshakeThatNeverEndsEndsTheRequest) {
    StalledListener server;
    ASSERT_NE(server.port(), 0);
    const std::string failure = failureOf(HttpConnection("https://127.0.0.1:" + std::to_string(server.port()) + "/"));
    EXPECT_NE(failure.find("HttpSendRequest failed (no answer within 30 s)"), std::string::npos) << failure;
    for (const std::string& url : {httpsUrl("/"), httpUrl("/")}) {
        HttpConnection later(url);
        later.allowHttp = true;
        EXPECT_EQ(later.connect(true).statusCode(), 200) << url;
    }
}

// A system that cannot start the send's thread: the send runs on the caller's thread.
volatile LONG jobReleases = 0;
HANDLE noThread(LPTHREAD_START_ROUTINE, void*) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}
void countRelease() { InterlockedIncrement(&jobReleases); }

// The seam for one test; the system's own again afterwards, whatever the test's outcome.
struct SendThreadSeamScope {
    explicit SendThreadSeamScope(const HttpConnection::SendThreadSeam& seam) { HttpConnection::setSendThreadSeam(seam); }
    ~SendThreadSeamScope() { HttpConnection::setSendThreadSeam(HttpConnection::SendThreadSeam()); }
};

// Without a thread of its own the send's job has one owner, the caller: it is released once, after
// the handles came back, and the answer is read through them.
TEST_F(HttpConnectionTest, ASendWhoseThreadCannotStartKeepsItsJobToTheEnd) {
    const struct {
        std::string url;
        HttpConnection::Method method;
        const char* body;
        int status;
        const char* answer;
    } cases[] = {
        {httpUrl("/body?size=7"), HttpConnection::GET, "", 200, " !\"#$%&"},
        {httpsUrl("/collect"), HttpConnection::POST, "<request>x</request>", 200, "ok"},
        {httpUrl("/status?code=404"), HttpConnection::GET, "", 404, ""},
    };
    HttpConnection::SendThreadSeam seam;
    seam.startThread = noThread;
    seam.jobReleased = countRelease;
    SendThreadSeamScope scope(seam);
    for (const auto& c : cases) {
        testservers::clearRecordedRequests();
        jobReleases = 0;
        LogTail log;
        HttpConnection connection(c.url);
        connection.allowHttp = true;
        connection.method = c.method;
        connection.body = c.body;
        {
            HttpConnection::Response response = connection.connect(false);
            EXPECT_EQ(jobReleases, 1) << c.url;
            EXPECT_EQ(response.statusCode(), c.status) << c.url;
            EXPECT_EQ(response.contentAsText(), c.answer) << c.url;
        }
        EXPECT_EQ(jobReleases, 1) << c.url;
        const auto requests = testservers::recordedRequests();
        ASSERT_EQ(requests.size(), 1u) << c.url;
        EXPECT_EQ(requests[0].body, c.body) << c.url;
        EXPECT_NE(log.text().find("The request's send runs without a deadline: error 8"), std::string::npos)
            << log.text();
    }
}

TEST_F(HttpConnectionTest, ClosedPortsAndGarbageEndTheRequest) {
    HttpConnection closed("http://localhost:1/");
    closed.allowHttp = true;
    EXPECT_NE(failureOf(closed).find("HttpSendRequest failed"), std::string::npos);
    // The library would read these bytes as a body with status 200.
    for (const std::string& url : {httpUrl("/garbage"), httpsUrl("/garbage")}) {
        HttpConnection garbage(url);
        garbage.allowHttp = true;
        const std::string failure = failureOf(garbage);
        EXPECT_NE(failure.find("at HttpConnection::connect(): Not an HTTP/1.x answer"), std::string::npos)
            << url << ": " << failure;
        garbage.method = HttpConnection::HEAD;
        EXPECT_THROW(garbage.connect(false), HttpConnection::exception) << url;
    }
}

TEST_F(HttpConnectionTest, ABodyShorterThanItsLengthIsAFailure) {
    const std::string failure = failureOf(plain("/short?size=1000&length=5000"));
    EXPECT_TRUE(endsWith(failure, "Content ended after 1000 of 5000 bytes")) << failure;
    EXPECT_EQ(failureOf(plain("/short?size=0&length=10")).find("Content ended after 0 of 10 bytes") != std::string::npos,
              true);
    EXPECT_EQ(failureOf(plain("/short?size=5000&length=5000")), "");
}

TEST_F(HttpConnectionTest, AnEndlessBodyStopsAtTheLimit) {
    const std::string failure = failureOf(plain("/endless"));
    EXPECT_TRUE(endsWith(failure, "Content size exceeds maximum size (1 MB), size is unknown")) << failure;
}

// The address of the servers' redirect route that sends to `to`.
std::string percentEncoded(const std::string& text) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kDigits[c >> 4];
            encoded += kDigits[c & 15];
        }
    }
    return encoded;
}

std::string redirect(const std::string& to, int code = 302, int hops = 1) {
    return httpsUrl("/redirect?code=" + std::to_string(code) + "&hops=" + std::to_string(hops) +
                    "&to=" + percentEncoded(to));
}

std::vector<std::string> recordedPaths() {
    std::vector<std::string> paths;
    for (const auto& request : testservers::recordedRequests()) paths.push_back(request.path);
    return paths;
}

TEST_F(HttpConnectionTest, RedirectsAreFollowedOnlyAsFarAsAllowed) {
    const std::string port = testservers::environment("QRT_TEST_HTTPS_PORT");
    const std::string target = httpsUrl("/body?size=7");
    const struct {
        std::string url;
        int maxRedirects;
        bool allowHttp;
        const char* failure;  // "" when the body of /body?size=7 arrives
        size_t requests;
    } cases[] = {
        {redirect(target), 0, false, "Http error, status: 302", 1},
        {redirect(target, 307), 0, false, "Http error, status: 307", 1},
        {redirect(target), 3, false, "", 2},
        {redirect(target, 301), 1, false, "", 2},
        {redirect(target, 303), 1, false, "", 2},
        {redirect(target, 307), 1, false, "", 2},
        {redirect(target, 308), 1, false, "", 2},
        {redirect(target, 302, 3), 3, false, "", 4},  // the first two send to relative addresses
        {redirect(target, 302, 4), 3, false, "Http error, status: 302", 4},
        {redirect(target, 302, 2), 1, false, "Http error, status: 302", 2},
        {redirect(target, 302, 2), 5, false, "", 3},
        // Plain http only where the request allows it.
        {redirect(httpUrl("/body?size=7")), 3, false, "Http error, status: 302", 1},
        {redirect(httpUrl("/body?size=7")), 3, true, "", 2},
        // Only allowed hosts, and no credentials for them.
        {redirect("https://127.0.0.1:" + port + "/body?size=7"), 3, false, "Http error, status: 302", 1},
        {redirect("https://user:secret@localhost:" + port + "/body?size=7"), 3, false, "Http error, status: 302", 1},
        {redirect("ftp://localhost/body"), 3, true, "Http error, status: 302", 1},
        {redirect(""), 3, false, "Http error, status: 302", 1},
    };
    for (const auto& c : cases) {
        testservers::clearRecordedRequests();
        HttpConnection connection(c.url);
        connection.maxRedirects = c.maxRedirects;
        connection.allowHttp = c.allowHttp;
        std::string failure, body;
        try {
            body = connection.connect(true).contentAsText();
        } catch (const std::exception& error) {
            failure = error.what();
        }
        if (*c.failure) {
            EXPECT_TRUE(endsWith(failure, c.failure)) << c.url << ": " << failure;
        } else {
            EXPECT_EQ(failure, "") << c.url;
            EXPECT_EQ(body, " !\"#$%&") << c.url;
        }
        EXPECT_EQ(recordedPaths().size(), c.requests) << c.url;
    }
}

TEST_F(HttpConnectionTest, ARedirectNotFollowedIsLoggedWithItsLocation) {
    const std::string elsewhere = "https://127.0.0.1:" + testservers::environment("QRT_TEST_HTTPS_PORT") + "/collect";
    HttpConnection post(redirect(elsewhere, 307));
    post.method = HttpConnection::POST;
    post.body = "<request>secret</request>";
    LogTail log;
    EXPECT_NE(failureOf(post).find("Http error, status: 307"), std::string::npos);
    EXPECT_NE(log.text().find("Redirect not followed: status 307, Location: " + elsewhere), std::string::npos)
        << log.text();
    EXPECT_EQ(recordedPaths().size(), 1u);

    // Without the status check the redirect itself is the answer.
    HttpConnection unchecked(redirect(elsewhere));
    EXPECT_EQ(unchecked.connect(false).statusCode(), 302);
}

class SaveToFileTest : public HttpConnectionTest {
protected:
    void SetUp() override {
        HttpConnectionTest::SetUp();
        folder = FileUtils::createTempFile(SysInfo::getTempDir(), "savetest", "dir");
        FileUtils::deleteFile(folder);
        ASSERT_TRUE(FileUtils::createFolder(folder));
    }
    void TearDown() override {
        for (const std::string& name : files()) FileUtils::tryDeleteFile(FileUtils::join(folder, name));
        RemoveDirectoryW(tstrings::toUtf16(FileUtils::join(folder, "target.jpg")).c_str());
        RemoveDirectoryW(tstrings::toUtf16(folder).c_str());
    }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW(tstrings::toUtf16(folder + "\\*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) return names;
        do {
            const std::string name = tstrings::toUtf8(data.cFileName);
            if (name != "." && name != "..") names.push_back(name);
        } while (FindNextFileW(find, &data));
        FindClose(find);
        return names;
    }
    std::string folder;
};

TEST_F(SaveToFileTest, ReplacesTheTargetWithTheWholeBody) {
    const std::string target = FileUtils::join(folder, "target.jpg");
    std::ofstream(target) << "old";
    plain("/body?size=150000&length=0").connect(true).saveToFile(target);
    std::ifstream file(target, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content.size(), 150000u);
    EXPECT_EQ(files(), std::vector<std::string>{"target.jpg"});
}

TEST_F(SaveToFileTest, AFailureLeavesNoTemporaryFile) {
    // A folder in the target's place: the final move fails.
    const std::string target = FileUtils::join(folder, "target.jpg");
    ASSERT_TRUE(FileUtils::createFolder(target));
    EXPECT_THROW(plain("/body?size=1000").connect(true).saveToFile(target), std::exception);
    EXPECT_EQ(files(), std::vector<std::string>{"target.jpg"});
}

TEST_F(HttpConnectionTest, ProbeCountsSuccessAndProxyAuthenticationAsConnected) {
    EXPECT_TRUE(NetUtils::probe(httpUrl("/status?code=200")));
    EXPECT_TRUE(NetUtils::probe(httpUrl("/status?code=407")));
    EXPECT_FALSE(NetUtils::probe(httpUrl("/status?code=404")));
    EXPECT_FALSE(NetUtils::probe("http://localhost:1/"));
    // A web site's root that sends to its https address.
    EXPECT_TRUE(NetUtils::probe(redirect(httpsUrl("/status?code=200"), 301)));
}

TEST_F(HttpConnectionTest, TheProbeDecidesOnlyWhenTheSystemSaysNotConnected) {
    const unsigned long kConfigured = 0x40;
    const struct {
        bool systemConnected;
        unsigned long flags;
        std::string probeUrl;
        bool connected;
        bool probed;
    } cases[] = {
        {true, 0, httpUrl("/status?code=404"), true, false},
        {false, kConfigured, httpUrl("/status?code=404"), true, false},
        {false, 0, httpUrl("/status?code=200"), true, true},
        {false, 0, httpUrl("/status?code=407"), true, true},
        {false, 0, httpUrl("/status?code=404"), false, true},
        {false, 0x1 | 0x4, httpUrl("/status?code=404"), false, true},  // modem and proxy flags alone
    };
    for (const auto& c : cases) {
        testservers::clearRecordedRequests();
        EXPECT_EQ(NetUtils::isConnected(c.systemConnected, c.flags, c.probeUrl), c.connected) << c.probeUrl;
        const auto requests = testservers::recordedRequests();
        EXPECT_EQ(requests.size(), c.probed ? 1u : 0u) << c.probeUrl << " " << c.flags;
        if (!requests.empty()) {
            EXPECT_EQ(requests[0].method, "HEAD");
        }
    }
}

}  // namespace
