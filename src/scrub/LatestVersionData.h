#pragma once

#include <string>
#include <vector>

#include "RuntimeEntry.h"

namespace qscrub {

// The latest-version document of the product's web site and the installed runtimes it marks as
// out of date. Windows only: it downloads through HttpConnection.
class LatestVersionData {
public:
    // The build's latest-version address (an https address; its host is a build setting).
    static std::string defaultUrl();

    // GET with the user agent "QuorScrub", status 200 required, at most 1 MiB, body as text; up
    // to three redirects, each to https on an allowed host. Network and HTTP failures throw
    // (HttpConnection's errors).
    static std::string fetch(const std::string& url = defaultUrl());

    // Downloads and reads the family table, then applies its rule to the installed runtimes:
    // the out-of-date entries ascending by version, recommended ones flagged. `current` is the
    // installer's own version ("1.8.0_51"). Throws on a failed download, a document that does
    // not read, or a version that does not parse.
    static std::vector<RuntimeEntry> findOutOfDate(const std::string& current, const std::string& url = defaultUrl());
};

}  // namespace qscrub
