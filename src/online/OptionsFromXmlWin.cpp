#include "online/OptionsFromXml.h"

#include "BuildSettings.h"
#include "base/Logger.h"
#include "version/ThisBuild.h"
#include "locale/StringResource.h"
#include "metrics/MetricsRunValues.h"
#include "metrics/ProductValues.h"
#include "net/HttpConnection.h"
#include "online/Country.h"
#include "online/OnlineOptions.h"
#include "online/VerifiedBanner.h"
#include "resources/resource.h"
#include "system/FileUtils.h"

namespace {

const char* const kBannerName = "QuorReachBanner";

// Failures of this step are logged as the step's own.
SourceLocation stepLocation(unsigned line) { return SourceLocation{__FILE__, line, "GetOptionsFromXmlIfOnline"}; }

int fetchOptions(const std::string& address, const std::string& languageCode, OnlineOptions& options) {
    try {
        HttpConnection connection(address);
        return readOnlineOptions(connection.connect(true).contentAsText(), languageCode, options);
    } catch (const std::exception& error) {
        logCaughtException(error, stepLocation(__LINE__));
    } catch (...) {
        logUnknownException(stepLocation(__LINE__));
    }
    return 0;
}

void fetchBanner(const std::string& address, const std::string& path) {
    try {
        HttpConnection connection(address);
        connection.allowHttp = true;
        connection.connect(true).saveToFile(path);
    } catch (const std::exception& error) {
        logCaughtException(error, stepLocation(__LINE__));
    } catch (...) {
        logUnknownException(stepLocation(__LINE__));
    }
}

}  // namespace

std::string OptionsDocumentAddress() {
    std::string address;
    if (GetProductValue("InstallerXmlURL", address) && !address.empty()) return address;
    return std::string("https://") + QRT_UPDATE_HOST + "/update/1.8.0/" + ThisBuild::kFullVersion + ".xml";
}

int GetOptionsFromXmlIfOnline(std::string& options, HINSTANCE instance, const std::string& languageCode,
                              const std::string& bannerFolder, bool silent) {
    options.clear();
    metricsRunValues().metricsUrl.clear();
    VerifiedBanner::clear();
    OnlineOptions online;
    const int result = fetchOptions(OptionsDocumentAddress(), languageCode, online);
    options = online.offlineOptions;
    metricsRunValues().metricsUrl = online.postStatus;
    if (result == 1 && !ReadStoredCountry(metricsRunValues().country)) GetCountry(online.countryLookup, !silent);

    if (!bannerFolder.empty()) {
        const std::string path = FileUtils::join(bannerFolder, std::string(kBannerName) + ".jpg");
        if (!online.bannerBase.empty())
            fetchBanner(online.bannerBase + "/" + kBannerName + "_" + languageCode + ".jpg", path);
        if (FileUtils::exists(path))
            VerifiedBanner::checkAndKeep(path, StringResource(IDS_BANNER_DIGEST, instance).string());
    }
    return result;
}
