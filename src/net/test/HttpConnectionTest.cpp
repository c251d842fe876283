#include <gtest/gtest.h>

#include <windows.h>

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

TEST_F(HttpConnectionTest, ClosedPortsAndGarbageEndTheRequest) {
    HttpConnection closed("http://localhost:1/");
    closed.allowHttp = true;
    EXPECT_NE(failureOf(closed).find("HttpSendRequest failed"), std::string::npos);
    (void)failureOf(plain("/garbage"));  // whatever the library makes of it, it returns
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
    EXPECT_TRUE(NetUtils::isConnected());  // Wine reports a connection
}

}  // namespace
