/*
 * Joins the steps of the check: fetch() downloads the document, FamilyTable::read() parses it and
 * outOfDate() applies it to the installed runtimes.
 */
#include "LatestVersionData.h"

#include "BuildSettings.h"
#include "FamilyTable.h"
#include "RuntimeInventory.h"
#include "net/HttpConnection.h"

namespace qscrub {

std::string LatestVersionData::defaultUrl() { return QRT_LATEST_VERSION_URL; }

std::string LatestVersionData::fetch(const std::string& url) {
    HttpConnection connection(url);
    connection.method = HttpConnection::GET;
    connection.userAgent = "QuorScrub";
    connection.allowHttp = false;
    connection.interactive = false;
    connection.maxRedirects = HttpConnection::kRedirectLimit;
    return connection.connect(true).contentAsText();
}

std::vector<RuntimeEntry> LatestVersionData::findOutOfDate(const std::string& current, const std::string& url) {
    // Download and parsing come first, so a failure in either throws before the installed runtimes
    // are listed.
    const FamilyTable table = FamilyTable::read(fetch(url));
    const QuorVersionDetails currentVersion(current);
    return table.outOfDate(RuntimeInventory::listInstalled(), currentVersion);
}

}  // namespace qscrub
