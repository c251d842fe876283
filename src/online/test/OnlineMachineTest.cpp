#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

#include "metrics/MetricsRunValues.h"
#include "metrics/ProductValues.h"
#include "net/test/TestServers.h"
#include "online/CheckSum.h"
#include "online/Country.h"
#include "online/OptionsFromXml.h"
#include "online/VerifiedBanner.h"
#include "registry/RegKey.h"
#include "system/FileUtils.h"
#include "system/SysInfo.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

class OnlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testservers::available()) << "run through tests/net/with-servers.sh";
        testservers::clearRecordedRequests();
        SetPolicyValue(nullptr, "Country");
        metricsRunValues() = MetricsRunValues();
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
    static void setOptionsAddress(const char* address) {
        const RegKey key = RegKey::open(RegKey::hklm(), "SOFTWARE\\QuorSoft", RegKey::kWrite);
        if (address) key.setString("InstallerXmlURL", address);
        else RegDeleteValueW(key.handle(), L"InstallerXmlURL");
    }
    // An options document whose banner and country lookup point at the test servers.
    static std::string options(const std::string& postStatus, const char* language = "en") {
        return "<quor-update><information version=\"1.0\" xml:lang=\"" + std::string(language) + "\">" +
               "<post-status>" + postStatus + "</post-status>" +
               "<cntry-lookup>" + testservers::httpUrl("/country?value=CH") + "</cntry-lookup>" +
               "<msi-url>" + testservers::httpUrl("/files") + "</msi-url></information></quor-update>";
    }
    int fetch(const char* language = "en") {
        std::string ignored;
        return GetOptionsFromXmlIfOnline(ignored, GetModuleHandleW(nullptr), language, folder, true);
    }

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
    EXPECT_TRUE(GetCountry(testservers::httpUrl("/country?value=DE"), false));
    EXPECT_EQ(metricsRunValues().country, "FR");
    EXPECT_TRUE(testservers::recordedRequests().empty());
}

TEST_F(OnlineTest, TheLookupStoresTwoLettersOnly) {
    const struct {
        const char* value;
        bool found;
        const char* country;
    } cases[] = {{"DE", true, "DE"}, {"DEU", false, "YY"}, {"", false, "YY"}, {"D", false, "YY"}};
    for (const auto& c : cases) {
        SetPolicyValue(nullptr, "Country");
        testservers::clearRecordedRequests();
        EXPECT_EQ(GetCountry(testservers::httpUrl(std::string("/country?value=") + c.value), false), c.found) << c.value;
        EXPECT_EQ(metricsRunValues().country, c.country) << c.value;
        std::string stored;
        EXPECT_EQ(GetPolicyValue("Country", stored), c.found) << c.value;
        if (c.found) {
            EXPECT_EQ(stored, c.value);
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
        EXPECT_FALSE(GetCountry(url, false)) << url;
        EXPECT_EQ(metricsRunValues().country, "YY");
    }
    EXPECT_TRUE(testservers::recordedRequests().empty());
}

TEST_F(OnlineTest, OfflineNothingIsFetchedOrWritten) {
    setOptionsAddress("https://localhost:1/update.xml");
    EXPECT_EQ(fetch(), 0);
    EXPECT_EQ(metricsRunValues().metricsUrl, "");
    EXPECT_EQ(metricsRunValues().country, "YY");
    EXPECT_FALSE(FileUtils::exists(banner));
    EXPECT_TRUE(VerifiedBanner::bytes().empty());
}

TEST_F(OnlineTest, TheBuiltInAddressIsTheTestPortOnLocalhost) {
    setOptionsAddress(nullptr);
    EXPECT_EQ(OptionsDocumentAddress().find("https://localhost:"), 0u);
    EXPECT_NE(OptionsDocumentAddress().find("/update/1.8.0/1.8.0_51-b16.xml"), std::string::npos);
}

TEST_F(OnlineTest, OptionsSetTheCollectorCountryAndAMatchingBanner) {
    testservers::serveFile("options.xml", options(testservers::httpsUrl("/collect")));
    const std::string picture = readFile(testservers::windowsPath(QRT_BANNER_FILE));
    ASSERT_FALSE(picture.empty());
    testservers::serveFile("QuorReachBanner_en.jpg", picture);
    setOptionsAddress(testservers::httpsUrl("/files/options.xml").c_str());

    EXPECT_EQ(fetch(), 1);
    EXPECT_EQ(metricsRunValues().metricsUrl, testservers::httpsUrl("/collect"));
    EXPECT_EQ(metricsRunValues().country, "CH");
    EXPECT_EQ(readFile(banner), picture);
    EXPECT_EQ(std::string(VerifiedBanner::bytes().begin(), VerifiedBanner::bytes().end()), picture);
}

TEST_F(OnlineTest, ABannerThatDoesNotMatchIsDeleted) {
    testservers::serveFile("options.xml", options("0"));
    testservers::serveFile("QuorReachBanner_en.jpg", "not the banner");
    setOptionsAddress(testservers::httpsUrl("/files/options.xml").c_str());
    EXPECT_EQ(fetch(), 0);  // post-status "0"
    EXPECT_EQ(metricsRunValues().metricsUrl, "");
    EXPECT_EQ(metricsRunValues().country, "YY");
    EXPECT_FALSE(FileUtils::exists(banner));
    EXPECT_TRUE(VerifiedBanner::bytes().empty());
}

TEST_F(OnlineTest, TheUsersLanguageNamesTheBanner) {
    testservers::serveFile("options.xml", options(testservers::httpsUrl("/collect"), "de"));
    testservers::serveFile("QuorReachBanner_de.jpg", readFile(testservers::windowsPath(QRT_BANNER_FILE)));
    setOptionsAddress(testservers::httpsUrl("/files/options.xml").c_str());
    EXPECT_EQ(fetch("de"), 1);
    EXPECT_FALSE(VerifiedBanner::bytes().empty());
    bool asked = false;
    for (const auto& request : testservers::recordedRequests())
        asked = asked || request.path == "/files/QuorReachBanner_de.jpg";
    EXPECT_TRUE(asked);
}

}  // namespace
