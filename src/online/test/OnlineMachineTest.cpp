#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "metrics/MetricsRunValues.h"
#include "metrics/ProductValues.h"
#include "net/test/TestServers.h"
#include "online/CheckSum.h"
#include "online/Country.h"
#include "online/OptionsFromXml.h"
#include "online/VerifiedBanner.h"
#include "registry/RegKey.h"
#include "registry/test/RegistryTestRoot.h"
#include "system/FileUtils.h"
#include "system/SysInfo.h"
#include "system/test/LogTail.h"

namespace {

const LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
const LANGID kGerman = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);

std::string percentEncoded(const std::string& text) {
    std::string encoded;
    for (unsigned char c : text) {
        char hex[4];
        std::snprintf(hex, sizeof(hex), "%%%02X", c);
        encoded += std::isalnum(c) ? std::string(1, static_cast<char>(c)) : std::string(hex);
    }
    return encoded;
}

// The servers' redirect route: `hops` redirects, the last one to `to`.
std::string redirectTo(const std::string& to, int hops = 1, const std::string& server = "https") {
    const std::string path = "/redirect?hops=" + std::to_string(hops) + "&to=" + percentEncoded(to);
    return server == "https" ? testservers::httpsUrl(path) : testservers::httpUrl(path);
}

std::string otherHost(const std::string& path) {
    return "https://127.0.0.1:" + testservers::environment("QRT_TEST_HTTPS_PORT") + path;
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// Whether the log holds an ERROR record whose message has `text`.
bool hasErrorRecord(const std::string& log, const std::string& text) {
    for (size_t at = log.find("\tERROR: "); at != std::string::npos; at = log.find("\tERROR: ", at + 1))
        if (log.substr(at, log.find('\n', at) - at).find(text) != std::string::npos) return true;
    return false;
}

class OnlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testservers::available()) << "run through tests/net/with-servers.sh";
        testservers::clearRecordedRequests();
        SetPolicyValue(nullptr, "Country");
        run = MetricsRunValues();
        folder = FileUtils::join(SysInfo::getTempDir(), "online-test");
        FileUtils::createFolder(folder);
        banner = FileUtils::join(folder, "QuorReachBanner.jpg");
        FileUtils::tryDeleteFile(banner);
    }
    void TearDown() override {
        SetPolicyValue(nullptr, "Country");
        setOptionsAddress(nullptr);
        FileUtils::tryDeleteFile(banner);
        RemoveDirectoryA(folder.c_str());
    }
    // The product's keys go to a stand-in for HKLM of the test's own.
    RegistryTestRoot root;
    // The run's values that the step fills.
    MetricsRunValues run;
    static void setOptionsAddress(const char* address) {
        const RegKey key = RegKey::open(RegKey::hklm(), "SOFTWARE\\QuorSoft", RegKey::kWrite);
        if (address) key.setString("InstallerXmlURL", address);
        else RegDeleteValueW(key.handle(), L"InstallerXmlURL");
    }
    // An options document whose banner and country lookup point at the test servers.
    static std::string options(const std::string& postStatus, const char* language = "en",
                               const std::string& bannerBase = testservers::httpUrl("/files")) {
        std::string escapedBase;
        for (char c : bannerBase) escapedBase += c == '&' ? std::string("&amp;") : std::string(1, c);
        return "<quor-update><information version=\"1.0\" xml:lang=\"" + std::string(language) + "\">" +
               "<post-status>" + postStatus + "</post-status>" +
               "<cntry-lookup>" + testservers::httpUrl("/country?value=CH") + "</cntry-lookup>" +
               "<msi-url>" + escapedBase + "</msi-url></information></quor-update>";
    }
    int fetch(LANGID language = kEnglish) {
        std::string ignored;
        return GetOptionsFromXmlIfOnline(ignored, GetModuleHandleW(nullptr), language, folder, true, run);
    }
    // The files of the banner's folder (a temporary file left behind would show here).
    std::vector<std::string> folderFiles() const {
        std::vector<std::string> names;
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) return names;
        do {
            if (std::string(data.cFileName) != "." && std::string(data.cFileName) != "..") names.push_back(data.cFileName);
        } while (FindNextFileA(find, &data));
        FindClose(find);
        return names;
    }
    static std::string picture() { return readFile(testservers::windowsPath(QRT_BANNER_FILE)); }

    std::string folder, banner;
};

TEST(CheckSum, DigestsAreLowerCaseSha256) {
    const std::string path = FileUtils::join(SysInfo::getTempDir(), "checksum-test.bin");
    const struct {
        std::string content;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {std::string(5000, 'a'), "c526c6222044dab5674de9c4ac7f4566ebb5e4d8bf9d8ea34c9cc8a7cc3c869c"},
    };
    for (const auto& c : cases) {
        writeFile(path, c.content);
        std::string digest;
        ASSERT_TRUE(getCheckSum(path, digest));
        EXPECT_EQ(digest, c.digest);
        EXPECT_EQ(digest.size(), 64u);
        EXPECT_TRUE(verifyCheckSum(path, digest));
        std::string upper = digest;
        for (char& ch : upper) ch = static_cast<char>(toupper(ch));
        EXPECT_FALSE(verifyCheckSum(path, upper));
        EXPECT_FALSE(verifyCheckSum(path, digest.substr(0, 40)));
        EXPECT_FALSE(verifyCheckSum(path, digest + "0"));
    }
    FileUtils::deleteFile(path);
    std::string digest;
    EXPECT_FALSE(getCheckSum(path, digest));
}

TEST_F(OnlineTest, AStoredCountryMakesNoRequest) {
    ASSERT_TRUE(SetPolicyValue("FR", "Country"));
    EXPECT_TRUE(GetCountry(testservers::httpUrl("/country?value=DE"), false, run.country));
    EXPECT_EQ(run.country, "FR");
    EXPECT_TRUE(testservers::recordedRequests().empty());
}

// A stored "Country" counts only when it is what the lookup itself would store: two ASCII
// letters. Anything else (an older installer's value) is looked up again and replaced.
TEST_F(OnlineTest, AStoredValueThatIsNoCountryIsLookedUpAgain) {
    const struct {
        const char* stored;
        bool lookedUp;
        const char* country;
    } cases[] = {
        {"FR", false, "FR"}, {"fr", false, "fr"}, {"D", true, "DE"}, {"<b", true, "DE"}, {"1A", true, "DE"},
        {" D", true, "DE"}, {"\xC3\xA9", true, "DE"}, {"DEU", true, "DE"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(SetPolicyValue(c.stored, "Country")) << c.stored;
        testservers::clearRecordedRequests();
        std::string stored;
        EXPECT_EQ(ReadStoredCountry(stored), !c.lookedUp) << c.stored;
        EXPECT_TRUE(GetCountry(testservers::httpUrl("/country?value=DE"), false, run.country)) << c.stored;
        EXPECT_EQ(run.country, c.country) << c.stored;
        EXPECT_TRUE(GetPolicyValue("Country", stored));
        EXPECT_EQ(stored, c.country) << c.stored;
        EXPECT_EQ(testservers::recordedRequests().size(), c.lookedUp ? 1u : 0u) << c.stored;
    }

    // The options step asks the stored value first, then looks up.
    ASSERT_TRUE(SetPolicyValue("<b", "Country"));
    testservers::serveFile("options.xml", options(testservers::httpsUrl("/collect")));
    setOptionsAddress(testservers::httpsUrl("/files/options.xml").c_str());
    run = MetricsRunValues();
    EXPECT_EQ(fetch(), 1);
    EXPECT_EQ(run.country, "CH");
}

TEST_F(OnlineTest, TheLookupStoresTwoLettersOnly) {
    const struct {
        const char* value;  // as the query of the servers' route
        bool found;
        const char* country;
    } cases[] = {
        {"DE", true, "DE"}, {"de", true, "de"}, {"DEU", false, "YY"}, {"", false, "YY"}, {"D", false, "YY"},
        {"D1", false, "YY"}, {"%3Cb", false, "YY"}, {"%22%3E", false, "YY"}, {"%C3%A9e", false, "YY"},
        {"%7FA", false, "YY"}, {"A%3B", false, "YY"},
    };
    for (const auto& c : cases) {
        SetPolicyValue(nullptr, "Country");
        testservers::clearRecordedRequests();
        EXPECT_EQ(GetCountry(testservers::httpUrl(std::string("/country?value=") + c.value), false, run.country), c.found) << c.value;
        EXPECT_EQ(run.country, c.country) << c.value;
        std::string stored;
        EXPECT_EQ(GetPolicyValue("Country", stored), c.found) << c.value;
        if (c.found) {
            EXPECT_EQ(stored, c.country);
        }
        const auto requests = testservers::recordedRequests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, "HEAD");
        EXPECT_EQ(requests[0].userAgent, "qucheck");
    }
}

TEST_F(OnlineTest, OtherHostsAreNotAsked) {
    const std::string port = testservers::environment("QRT_TEST_HTTP_PORT");
    for (const std::string& url : {"http://127.0.0.1:" + port + "/country?value=DE",
                                   "http://127.0.0.1:" + port + "/?x=.localhost/", std::string()}) {
        EXPECT_FALSE(GetCountry(url, false, run.country)) << url;
        EXPECT_EQ(run.country, "YY");
    }
    EXPECT_TRUE(testservers::recordedRequests().empty());
}

TEST_F(OnlineTest, TheLookupFollowsNoRedirectAndSendsNoCredentials) {
    const std::string port = testservers::environment("QRT_TEST_HTTP_PORT");
    const struct {
        std::string url;
        size_t requests;
    } cases[] = {
        {redirectTo(otherHost("/country?value=DE"), 1, "http"), 1},
        {redirectTo(testservers::httpUrl("/country?value=DE"), 1, "http"), 1},  // even to an allowed host
        {"http://user:secret@localhost:" + port + "/country?value=DE", 0},
        {"http://localhost:" + port + ":x@localhost:" + port + "/country?value=DE", 0},
    };
    for (const auto& c : cases) {
        testservers::clearRecordedRequests();
        LogTail log;
        EXPECT_FALSE(GetCountry(c.url, false, run.country)) << c.url;
        EXPECT_EQ(run.country, "YY") << c.url;
        std::string stored;
        EXPECT_FALSE(GetPolicyValue("Country", stored)) << c.url << " stored " << stored;
        EXPECT_EQ(testservers::recordedRequests().size(), c.requests) << c.url;
        if (c.requests) {
            EXPECT_NE(log.text().find("Redirect not followed: status 302, Location: "), std::string::npos) << c.url;
        }
    }
}

TEST_F(OnlineTest, OfflineNothingIsFetchedOrWritten) {
    setOptionsAddress("https://localhost:1/update.xml");
    EXPECT_EQ(fetch(), 0);
    EXPECT_EQ(run.metricsUrl, "");
    EXPECT_EQ(run.country, "YY");
    EXPECT_FALSE(FileUtils::exists(banner));
    EXPECT_TRUE(VerifiedBanner::bytes().empty());
}

// A socket listening on 127.0.0.1:port, held by no other socket (SO_EXCLUSIVEADDRUSE), with a
// queue of `backlog`; INVALID_SOCKET when the port is taken. Winsock must be started.
SOCKET listenOnLoopback(unsigned short port, int backlog) {
    const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (listener == INVALID_SOCKET) return listener;
    BOOL exclusive = TRUE;
    setsockopt(listener, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive), sizeof(exclusive));
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && listen(listener, backlog) == 0)
        return listener;
    closesocket(listener);
    return INVALID_SOCKET;
}

// Whether `socket` has a connection or data waiting, within `seconds`.
bool readableWithin(SOCKET socket, long seconds) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(socket, &set);
    timeval guard = {seconds, 0};
    return select(0, &set, nullptr, nullptr, &guard) == 1;
}

// Takes one connection on 127.0.0.1:port and keeps its first bytes; waits at most a minute for it.
// It stops listening once the connection has come: a client that tries again is refused at once
// (a second connection left in the queue, never answered, would hold the client's handshake).
class OneConnection {
public:
    explicit OneConnection(unsigned short port) {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        listener_ = listenOnLoopback(port, 1);
        listening_ = listener_ != INVALID_SOCKET;
        if (listening_) thread_ = std::thread([this] { receive(); });
    }
    ~OneConnection() {
        if (thread_.joinable()) thread_.join();
        if (listener_ != INVALID_SOCKET) closesocket(listener_);
        WSACleanup();
    }
    bool listening() const { return listening_; }
    // The first bytes of the connection, once it has come (or the wait has ended).
    std::string received() {
        if (thread_.joinable()) thread_.join();
        return received_;
    }

private:
    static constexpr long kGuardSeconds = 60;

    void receive() {
        if (!readableWithin(listener_, kGuardSeconds)) return;
        SOCKET client = accept(listener_, nullptr, nullptr);
        closesocket(listener_);
        listener_ = INVALID_SOCKET;
        if (client == INVALID_SOCKET) return;
        char buffer[4096];
        int length = 0;
        if (readableWithin(client, kGuardSeconds)) length = recv(client, buffer, sizeof(buffer), 0);
        if (length > 0) received_.assign(buffer, static_cast<size_t>(length));
        closesocket(client);
    }

    SOCKET listener_ = INVALID_SOCKET;
    bool listening_ = false;
    std::thread thread_;
    std::string received_;
};

TEST_F(OnlineTest, TheBuiltInAddressIsTheTestPortOnLocalhost) {
    // The tests' build must never reach the product's servers: without an address of its own
    // (value missing or empty), the run opens https to localhost on the tests' port.
    for (const char* value : {static_cast<const char*>(nullptr), ""}) {
        setOptionsAddress(value);
        OneConnection server(QRT_TEST_PORT);
        ASSERT_TRUE(server.listening()) << "port " << QRT_TEST_PORT << " is taken";
        EXPECT_EQ(fetch(), 0);
        const std::string hello = server.received();
        ASSERT_GE(hello.size(), 3u) << (value ? "empty value" : "no value");
        EXPECT_EQ(hello[0], '\x16');  // a TLS handshake
        EXPECT_EQ(hello[1], '\x03');
        EXPECT_NE(hello.find("localhost"), std::string::npos);  // the server name it asks for
    }
}

TEST_F(OnlineTest, OptionsSetTheCollectorCountryAndAMatchingBanner) {
    testservers::serveFile("options.xml", options(testservers::httpsUrl("/collect")));
    const std::string picture = OnlineTest::picture();
    ASSERT_FALSE(picture.empty());
    testservers::serveFile("QuorReachBanner_en.jpg", picture);
    setOptionsAddress(testservers::httpsUrl("/files/options.xml").c_str());

    EXPECT_EQ(fetch(), 1);
    EXPECT_EQ(run.metricsUrl, testservers::httpsUrl("/collect"));
    EXPECT_EQ(run.country, "CH");
    EXPECT_EQ(readFile(banner), picture);
    EXPECT_EQ(std::string(VerifiedBanner::bytes().begin(), VerifiedBanner::bytes().end()), picture);
}

TEST_F(OnlineTest, ABannerThatDoesNotMatchIsDeleted) {
    testservers::serveFile("options.xml", options("0"));
    testservers::serveFile("QuorReachBanner_en.jpg", "not the banner");
    setOptionsAddress(testservers::httpsUrl("/files/options.xml").c_str());
    EXPECT_EQ(fetch(), 0);  // post-status "0"
    EXPECT_EQ(run.metricsUrl, "");
    EXPECT_EQ(run.country, "YY");
    EXPECT_FALSE(FileUtils::exists(banner));
    EXPECT_TRUE(VerifiedBanner::bytes().empty());
}

// An answer without a length ends where the connection closed: a document cut there, one with a
// value longer than the 255 bytes a value may have, or an answer that is no options document at
// all, counts as no document, and the log says why at ERROR. Nothing of it is used: no
// collector, no country lookup, no banner.
TEST_F(OnlineTest, ARefusedDocumentIsNoDocumentAndTheLogSaysWhy) {
    const std::string collector = testservers::httpsUrl("/collect");
    const std::string whole = options(collector);
    const std::string cutAddress = "<post-status>" + testservers::httpsUrl("/coll");
    const std::string longCollector = collector + "?" + std::string(300 - collector.size() - 1, 'a');
    const std::string longBanner = testservers::httpUrl("/files?") + std::string(300, 'b');
    ASSERT_EQ(longCollector.size(), 300u);
    const struct {
        const char* what;
        std::string document;
        const char* route;
        const char* logged;
    } cases[] = {
        {"cut in the collector's address", whole.substr(0, whole.find(cutAddress) + cutAddress.size()), "/unsized/",
         "The options document ends before its root element is closed"},
        {"cut before the root's end tag", whole.substr(0, whole.rfind("</quor-update>")), "/unsized/",
         "The options document ends before its root element is closed"},
        {"a 300-byte collector address", options(longCollector), "/files/", "The options document's <post-status> is longer than 255 bytes"},
        {"a 300-byte banner address", options(collector, "en", longBanner), "/files/",
         "The options document's <msi-url> is longer than 255 bytes"},
        {"a web page", "<!DOCTYPE html>\n<html><body>Sign in</body></html>", "/files/",
         "The options document has the root element <html>, not <quor-update>"},
        {"an empty answer", "", "/files/", "The options document holds no element"},
        {"text", "Service unavailable\r\n", "/files/", "The options document is not XML: it starts with 'Service unavailable?\?'"},
    };
    for (const auto& c : cases) {
        run = MetricsRunValues();
        testservers::clearRecordedRequests();
        testservers::serveFile("options.xml", c.document);
        setOptionsAddress(testservers::httpsUrl(std::string(c.route) + "options.xml").c_str());
        LogTail log;
        EXPECT_EQ(fetch(), 0) << c.what;
        EXPECT_EQ(run.metricsUrl, "") << c.what;
        EXPECT_EQ(run.country, "YY") << c.what;
        EXPECT_TRUE(hasErrorRecord(log.text(), c.logged))
            << c.what << "\n" << log.text();
        const auto requests = testservers::recordedRequests();
        EXPECT_EQ(requests.size(), 1u) << c.what;  // the document only
        if (!requests.empty()) {
            EXPECT_EQ(requests[0].path, std::string(c.route) + "options.xml") << c.what;
        }
    }

    // The same document whole, without a length: the close ends it after its root.
    run = MetricsRunValues();
    testservers::serveFile("options.xml", whole);
    setOptionsAddress(testservers::httpsUrl("/unsized/options.xml").c_str());
    EXPECT_EQ(fetch(), 1);
    EXPECT_EQ(run.metricsUrl, collector);
    EXPECT_EQ(run.country, "CH");
}

// A server may send the document with a UTF-8 byte-order mark, with or without a length: it is
// the same document.
TEST_F(OnlineTest, ADocumentWithAByteOrderMarkIsRead) {
    const std::string collector = testservers::httpsUrl("/collect");
    testservers::serveFile("options.xml", "\xEF\xBB\xBF" + options(collector));
    for (const char* route : {"/files/options.xml", "/unsized/options.xml"}) {
        run = MetricsRunValues();
        setOptionsAddress(testservers::httpsUrl(route).c_str());
        EXPECT_EQ(fetch(), 1) << route;
        EXPECT_EQ(run.metricsUrl, collector) << route;
        EXPECT_EQ(run.country, "CH") << route;
    }
}

// The administrator's address as written, text outside ASCII and blanks included: the server is
// asked for that path, in UTF-8, whatever the ANSI code page.
TEST_F(OnlineTest, AnAddressWithTextOutsideAsciiAsksForThatPath) {
    const std::string name = "Optionen f\xC3\xBCr \xE6\x96\x87\xE6\x9B\xB8.xml";  // "Optionen für 文書.xml"
    testservers::serveFile(name, options(testservers::httpsUrl("/collect")));
    setOptionsAddress(testservers::httpsUrl("/files/" + name).c_str());
    EXPECT_EQ(fetch(), 1);
    EXPECT_EQ(run.metricsUrl, testservers::httpsUrl("/collect"));
    const auto requests = testservers::recordedRequests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].path, "/files/Optionen%20f%C3%BCr%20%E6%96%87%E6%9B%B8.xml");
}

// Listens on 127.0.0.1:port without taking any connection: knocked() tells, without waiting,
// whether a client has connected since.
class ListeningPort {
public:
    explicit ListeningPort(unsigned short port) {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        socket_ = listenOnLoopback(port, 4);
        listening_ = socket_ != INVALID_SOCKET;
    }
    ~ListeningPort() {
        if (socket_ != INVALID_SOCKET) closesocket(socket_);
        WSACleanup();
    }
    bool listening() const { return listening_; }
    bool knocked() const { return readableWithin(socket_, 0); }

private:
    SOCKET socket_ = INVALID_SOCKET;
    bool listening_ = false;
};

// An "InstallerXmlURL" longer than the read takes is the administrator's address all the same:
// the step says so and asks no server, neither a cut address nor the maker's own (the tests'
// build has it on localhost at the tests' port).
TEST_F(OnlineTest, AnAddressTooLongToReadAsksNoServer) {
    testservers::serveFile("options.xml", options(testservers::httpsUrl("/collect")));
    const std::string base = testservers::httpsUrl("/files/options.xml?pad=");
    const struct {
        size_t characters;
        int result;
        const char* logged;  // "" when nothing is logged about the value
    } cases[] = {
        {1023, 1, ""},  // 2048 bytes with its terminator: read
        {1024, 0, "InstallerXmlURL is too long (2050 bytes)"},
        {4000, 0, "InstallerXmlURL is too long (8002 bytes)"},
    };
    for (const auto& c : cases) {
        run = MetricsRunValues();
        testservers::clearRecordedRequests();
        setOptionsAddress((base + std::string(c.characters - base.size(), 'p')).c_str());
        ListeningPort builtIn(QRT_TEST_PORT);
        ASSERT_TRUE(builtIn.listening()) << "port " << QRT_TEST_PORT << " is taken";
        LogTail log;
        EXPECT_EQ(fetch(), c.result) << c.characters;
        EXPECT_FALSE(builtIn.knocked()) << c.characters << ": the built-in address was asked";
        EXPECT_EQ(testservers::recordedRequests().size(), c.result ? 3u : 0u) << c.characters;  // document, lookup, banner
        if (*c.logged) {
            EXPECT_TRUE(hasErrorRecord(log.text(), c.logged)) << log.text();
        } else {
            EXPECT_EQ(log.text().find("is too long"), std::string::npos) << log.text();
        }
        EXPECT_EQ(run.metricsUrl, c.result ? testservers::httpsUrl("/collect") : "") << c.characters;
    }
}

TEST_F(OnlineTest, TheChosenLanguageNamesTheBannerAndItsDigest) {
    // The thread's language is English; the run chose German, whose digest differs.
    testservers::serveFile("options.xml", options(testservers::httpsUrl("/collect"), "de"));
    testservers::serveFile("QuorReachBanner_de.jpg", QRT_TEST_GERMAN_BANNER);
    testservers::serveFile("QuorReachBanner_en.jpg", picture());
    setOptionsAddress(testservers::httpsUrl("/files/options.xml").c_str());
    EXPECT_EQ(fetch(kGerman), 1);
    EXPECT_EQ(std::string(VerifiedBanner::bytes().begin(), VerifiedBanner::bytes().end()), QRT_TEST_GERMAN_BANNER);
    EXPECT_EQ(readFile(banner), QRT_TEST_GERMAN_BANNER);
    bool asked = false;
    for (const auto& request : testservers::recordedRequests())
        asked = asked || request.path == "/files/QuorReachBanner_de.jpg";
    EXPECT_TRUE(asked);
}

TEST_F(OnlineTest, TheDocumentAndTheBannerFollowRedirectsToAllowedHosts) {
    // The banner over plain http, sent on to https; the document through two redirects.
    testservers::serveFile("options.xml", options(testservers::httpsUrl("/collect"), "en",
                                                  redirectTo(testservers::httpsUrl("/files"), 1, "http")));
    testservers::serveFile("QuorReachBanner_en.jpg", picture());
    setOptionsAddress(redirectTo(testservers::httpsUrl("/files/options.xml"), 2).c_str());
    EXPECT_EQ(fetch(), 1);
    EXPECT_EQ(run.metricsUrl, testservers::httpsUrl("/collect"));
    EXPECT_EQ(std::string(VerifiedBanner::bytes().begin(), VerifiedBanner::bytes().end()), picture());

    // Another host, or a fourth redirect: not followed.
    for (const std::string& address : {redirectTo(otherHost("/files/options.xml")),
                                       redirectTo(testservers::httpsUrl("/files/options.xml"), 4)}) {
        run = MetricsRunValues();
        testservers::clearRecordedRequests();
        setOptionsAddress(address.c_str());
        EXPECT_EQ(fetch(), 0) << address;
        EXPECT_EQ(run.metricsUrl, "") << address;
        for (const auto& request : testservers::recordedRequests()) EXPECT_NE(request.path, "/files/options.xml");
    }
}

TEST_F(OnlineTest, AnEndlessBannerStopsAtTheLimitAndWritesNothing) {
    testservers::serveFile("options.xml", options("0", "en", testservers::httpUrl("/endless?")));
    setOptionsAddress(testservers::httpsUrl("/files/options.xml").c_str());
    LogTail log;
    EXPECT_EQ(fetch(), 0);
    EXPECT_NE(log.text().find("Content size exceeds maximum size (1 MB), size is unknown"), std::string::npos)
        << log.text();
    EXPECT_EQ(folderFiles(), std::vector<std::string>());
    EXPECT_TRUE(VerifiedBanner::bytes().empty());
}

TEST_F(OnlineTest, ABannerThatDoesNotMatchIsNeverWritten) {
    // An earlier run's banner, checked then and now: a download that does not match leaves it.
    writeFile(banner, picture());
    testservers::serveFile("options.xml", options("0"));
    testservers::serveFile("QuorReachBanner_en.jpg", "not the banner");
    setOptionsAddress(testservers::httpsUrl("/files/options.xml").c_str());
    EXPECT_EQ(fetch(), 0);
    EXPECT_EQ(readFile(banner), picture());
    EXPECT_EQ(std::string(VerifiedBanner::bytes().begin(), VerifiedBanner::bytes().end()), picture());
    EXPECT_EQ(folderFiles(), std::vector<std::string>{"QuorReachBanner.jpg"});
}

}  // namespace
