// Runs in a throw-away prefix beside the tests' web servers: registers runtimes and downloads
// the latest-version document from the loopback address.
#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "net/HttpConnection.h"
#include "net/test/TestServers.h"
#include "registry/RegKey.h"
#include "scrub/LatestVersionData.h"

namespace {

using qscrub::LatestVersionData;

// The 1.8.0 baseline equals the installer version used below, 1.7.0 has an explicit range, and
// 1.6.0 depends on the default range. There is no 1.5.0 family, so a runtime of that line cannot
// be judged.
const char* const kDocument =
    "<?xml version=\"1.0\"?><qrtVersions>"
    "<family id=\"1.7.0\"><latestVersion>1.7.0_80</latestVersion><baselineVersion>1.7.0_80</baselineVersion>"
    "<ranges><range><minVersion>1.7.0_01</minVersion><maxVersion>1.7.0_79</maxVersion></range></ranges></family>"
    "<family id=\"1.6.0\"><latestVersion>1.6.0_45</latestVersion><baselineVersion>1.6.0_45</baselineVersion></family>"
    "<family id=\"1.8.0\"><latestVersion>1.8.0_51</latestVersion><baselineVersion>1.8.0_51</baselineVersion></family>"
    "</qrtVersions>";

// The view decides the architecture the listing reports: hklm64 gives a 64-bit entry, hklm32 a
// 32-bit one. The key is not removed afterwards, so later tests in the same prefix still find it.
void registerRuntime(const RegKey& view, const std::string& version) {
    RegKey::open(view, "SOFTWARE\\QuorSoft\\Quor Runtime Environment\\" + version, RegKey::kWrite)
        .setString("QuorHome", "C:\\Quor\\" + version);
}

// A fatal failure in SetUp keeps the test body from running, so missing servers show up as one
// clear failure. Clearing the recorded requests lets a test count its own from zero.
class LatestVersion : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testservers::available());
        testservers::clearRecordedRequests();
    }
};

TEST_F(LatestVersion, FetchesWithItsOwnAgentOverHttpsOnly) {
    testservers::serveFile("quorLatestVersion.xml", kDocument);
    EXPECT_EQ(LatestVersionData::fetch(testservers::httpsUrl("/files/quorLatestVersion.xml")), kDocument);
    const auto requests = testservers::recordedRequests();
    // Fatal, because the next lines read the first element. The count also shows that a plain
    // fetch costs a single request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].userAgent, "QuorScrub");

    // The same document is available under this address too, so the refusal comes from the scheme
    // and not from a missing file.
    EXPECT_THROW(LatestVersionData::fetch(testservers::httpUrl("/files/quorLatestVersion.xml")),
                 HttpConnection::exception);
    testservers::serveFile("missing.xml", "", 404);
    EXPECT_THROW(LatestVersionData::fetch(testservers::httpsUrl("/files/missing.xml")), HttpConnection::http_error);
    // One byte more than 1 MiB (1048576).
    EXPECT_THROW(LatestVersionData::fetch(testservers::httpsUrl("/body?size=1048577")),
                 HttpConnection::content_is_too_big);
    // The build's own address: a path of the product's web site, over https.
    EXPECT_EQ(LatestVersionData::defaultUrl().rfind("https://", 0), 0u);
    EXPECT_NE(LatestVersionData::defaultUrl().find("/applet/quorLatestVersion.xml"), std::string::npos);
}

TEST_F(LatestVersion, FollowsUpToThreeRedirectsToAllowedHttpsAddresses) {
    testservers::serveFile("quorLatestVersion.xml", kDocument);
    const std::string port = testservers::environment("QRT_TEST_HTTPS_PORT");
    // Percent-encoded because it travels as the value of the "to" query parameter: %2F stands for
    // "/", giving /files/quorLatestVersion.xml.
    const std::string document = "%2Ffiles%2FquorLatestVersion.xml";
    const std::string redirected = "/redirect?code=301&to=" + document;
    // Three hops are the last number accepted. A fourth redirect is not followed and surfaces as
    // http_error, like the refused targets below.
    EXPECT_EQ(LatestVersionData::fetch(testservers::httpsUrl(redirected + "&hops=3")), kDocument);
    EXPECT_THROW(LatestVersionData::fetch(testservers::httpsUrl(redirected + "&hops=4")), HttpConnection::http_error);
    // Elsewhere, or plain http: not followed.
    EXPECT_THROW(LatestVersionData::fetch(testservers::httpsUrl("/redirect?to=https%3A%2F%2F127.0.0.1%3A" + port +
                                                                document)),
                 HttpConnection::http_error);
    EXPECT_THROW(LatestVersionData::fetch(testservers::httpsUrl(
                     "/redirect?to=" + std::string("http%3A%2F%2Flocalhost%3A") +
                     testservers::environment("QRT_TEST_HTTP_PORT") + document)),
                 HttpConnection::http_error);
}

TEST_F(LatestVersion, FindsTheInstalledRuntimesThatAreOutOfDate) {
    registerRuntime(RegKey::hklm64(), "1.7.0_45");
    registerRuntime(RegKey::hklm32(), "1.8.0_51");
    registerRuntime(RegKey::hklm32(), "1.6.0_20");
    registerRuntime(RegKey::hklm64(), "1.8.0_51");
    registerRuntime(RegKey::hklm32(), "1.5.0_22");
    // A server may send the document with a UTF-8 byte-order mark: the same document.
    for (const std::string& document : {std::string(kDocument), "\xEF\xBB\xBF" + std::string(kDocument)}) {
        SCOPED_TRACE(document.substr(0, 8));
        testservers::serveFile("quorLatestVersion.xml", document);
        const std::vector<RuntimeEntry> found =
            LatestVersionData::findOutOfDate("1.8.0_51", testservers::httpsUrl("/files/quorLatestVersion.xml"));
        ASSERT_EQ(found.size(), 2u);
        EXPECT_EQ(found[0].versionText(), "1.6.0_20");
        EXPECT_EQ(found[0].arch, 32);
        EXPECT_EQ(found[0].flags, RuntimeEntry::kListed | RuntimeEntry::kRecommendedForRemoval);
        EXPECT_EQ(found[1].versionText(), "1.7.0_45");
        EXPECT_EQ(found[1].arch, 64);
    }

    // A document that does not read, or no document at all, ends the search with an error.
    testservers::serveFile("bad.xml", "<qrtVersions><family id=\"1.7.0\"><latestVersion>x</latestVersion></family></qrtVersions>");
    EXPECT_THROW(LatestVersionData::findOutOfDate("1.8.0_51", testservers::httpsUrl("/files/bad.xml")),
                 std::runtime_error);
    EXPECT_THROW(LatestVersionData::findOutOfDate("1.8.0_51", testservers::httpsUrl("/status?code=500")),
                 HttpConnection::http_error);
}

}  // namespace
