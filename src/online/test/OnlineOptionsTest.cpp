#include <gtest/gtest.h>

#include <string>

#include "online/OnlineOptions.h"

namespace {

std::string information(const char* language, const char* postStatus, const char* banner = "https://b.example/x",
                        const char* version = "1.0") {
    std::string text = std::string("<information version=\"") + version + "\" xml:lang=\"" + language + "\">";
    text += "<offline-options>opt-" + std::string(language) + "</offline-options>";
    if (postStatus) text += std::string("<post-status>") + postStatus + "</post-status>";
    text += "<cntry-lookup>https://c.example/" + std::string(language) + "</cntry-lookup>";
    text += std::string("<msi-url>") + banner + "</msi-url></information>";
    return text;
}

std::string document(const std::string& body) {
    return "<?xml version=\"1.0\"?><quor-update>" + body + "</quor-update>";
}

TEST(OnlineOptions, UserLanguageWinsWhateverTheOrder) {
    const struct {
        const char* what;
        std::string body;
        int result;
        const char* postStatus;
        const char* lookup;
    } cases[] = {
        {"de then en", information("de", "https://m.example/de") + information("en", "https://m.example/en"), 1,
         "https://m.example/de", "https://c.example/de"},
        {"en then de", information("en", "https://m.example/en") + information("de", "https://m.example/de"), 1,
         "https://m.example/de", "https://c.example/de"},
        {"only en", information("en", "https://m.example/en"), 1, "https://m.example/en", "https://c.example/en"},
        {"other languages skipped", information("fr", "https://m.example/fr") + information("ja", "x"), 0, "", ""},
        {"other versions skipped", information("de", "https://m.example/de", "b", "2.0"), 0, "", ""},
        {"post-status 0", information("de", "0"), 0, "", "https://c.example/de"},
        {"no post-status", information("de", nullptr), 0, "", "https://c.example/de"},
        {"de without post-status after en", information("en", "https://m.example/en") + information("de", nullptr), 0,
         "https://m.example/en", "https://c.example/de"},
    };
    for (const auto& c : cases) {
        OnlineOptions options;
        EXPECT_EQ(readOnlineOptions(document(c.body), "de", options), c.result) << c.what;
        EXPECT_EQ(options.postStatus, c.postStatus) << c.what;
        EXPECT_EQ(options.countryLookup, c.lookup) << c.what;
    }
}

TEST(OnlineOptions, OtherDocumentsGiveNothing) {
    for (const std::string& text : {std::string(), std::string("garbage <<<"), std::string("<html><body/></html>"),
                                   std::string("<other>") + information("en", "https://m.example") + "</other>"}) {
        OnlineOptions options;
        EXPECT_EQ(readOnlineOptions(text, "en", options), 0) << text;
        EXPECT_EQ(options.postStatus, "");
    }
}

TEST(OnlineOptions, ValuesKeepAtMost255Characters) {
    OnlineOptions options;
    const std::string longUrl = "https://m.example/" + std::string(400, 'a');
    EXPECT_EQ(readOnlineOptions(document(information("en", longUrl.c_str(), longUrl.c_str())), "en", options), 1);
    EXPECT_EQ(options.postStatus, longUrl.substr(0, 255));
    EXPECT_EQ(options.bannerBase.size(), 255u);
    EXPECT_EQ(options.offlineOptions, "opt-en");
}

}  // namespace
