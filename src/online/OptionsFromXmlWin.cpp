#include "online/OptionsFromXml.h"

#include "BuildSettings.h"
#include "base/Logger.h"
#include "version/ThisBuild.h"
#include "locale/Locale.h"
#include "locale/StringResource.h"
#include "metrics/MetricsRunValues.h"
#include "metrics/ProductValues.h"
#include "net/HttpConnection.h"
#include "registry/RegistryNames.h"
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
        connection.maxRedirects = HttpConnection::kRedirectLimit;
        return readOnlineOptions(connection.connect(true).contentAsText(), languageCode, options);
    } catch (const std::exception& error) {
        logCaughtException(error, stepLocation(__LINE__));
    } catch (...) {
        logUnknownException(stepLocation(__LINE__));
    }
    return 0;
}

// The banner's bytes, in memory and within the size of a banner: nothing reaches the disk
// before its digest has been checked.
bool fetchBanner(const std::string& address, std::vector<char>& bytes) {
    try {
        HttpConnection connection(address);
        connection.allowHttp = true;
        connection.maxRedirects = HttpConnection::kRedirectLimit;
        connection.connect(true).saveToBuffer(bytes);
        return true;
    } catch (const std::exception& error) {
        logCaughtException(error, stepLocation(__LINE__));
    } catch (...) {
        logUnknownException(stepLocation(__LINE__));
    }
    return false;
}

std::string languageCodeOf(LANGID language) {
    try {
        return Locale::fromLangId(language).getShortName();
    } catch (const std::exception& error) {
        logCaughtException(error, stepLocation(__LINE__));
    }
    return Locale::english().getShortName();
}

// A downloaded banner that matches replaces the file; otherwise the file there (an earlier
// download) is checked as it is, and deleted when it does not match.
void fetchAndCheckBanner(const std::string& bannerBase, const std::string& languageCode, const std::string& path,
                         const std::string& expectedDigest) {
    std::vector<char> bytes;
    if (!bannerBase.empty() &&
        fetchBanner(bannerBase + "/" + kBannerName + "_" + languageCode + ".jpg", bytes) &&
        VerifiedBanner::acceptDownload(bytes, path, expectedDigest))
        return;
    if (FileUtils::exists(path)) VerifiedBanner::checkAndKeep(path, expectedDigest);
}

}  // namespace

std::string OptionsDocumentAddress() {
    std::string address;
    DWORD tooLongBytes = 0;
    if (GetProductValue(regnames::kInstallerXmlUrl, address, &tooLongBytes) && !address.empty()) return address;
    if (tooLongBytes) {
        QRT_LOG_ERROR(regnames::kInstallerXmlUrl << " is too long (" << tooLongBytes << " bytes)");
        return std::string();
    }
    return std::string("https://") + QRT_UPDATE_HOST + "/update/1.8.0/" + ThisBuild::kFullVersion + ".xml";
}

int GetOptionsFromXmlIfOnline(std::string& options, HINSTANCE instance, LANGID language,
                              const std::string& bannerFolder, bool silent, MetricsRunValues& run) {
    const std::string languageCode = languageCodeOf(language);
    options.clear();
    run.metricsUrl.clear();
    VerifiedBanner::clear();
    OnlineOptions online;
    const std::string address = OptionsDocumentAddress();
    const int result = address.empty() ? 0 : fetchOptions(address, languageCode, online);
    options = online.offlineOptions;
    run.metricsUrl = online.postStatus;
    if (result == 1 && !ReadStoredCountry(run.country)) GetCountry(online.countryLookup, !silent, run.country);

    if (!bannerFolder.empty())
        fetchAndCheckBanner(online.bannerBase, languageCode,
                            FileUtils::join(bannerFolder, std::string(kBannerName) + ".jpg"),
                            StringResource(IDS_BANNER_DIGEST, instance, language).utf8());
    return result;
}
