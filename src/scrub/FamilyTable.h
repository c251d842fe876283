#pragma once

#include <map>
#include <string>
#include <vector>

#include "FamilyInfo.h"
#include "RuntimeEntry.h"
#include "version/Version.h"

namespace qscrub {

// The families of the latest-version document, by their id text ("1.7.0"), and the rule that
// decides which installed runtimes are out of date. Which runtimes are out of date is decided
// on the product's web site, not here: the document comes from the network, so reading it never
// trusts its shape (platform-free, fuzzed).
class FamilyTable {
public:
    // Reads the document. No "qrtVersions" element, or no families, gives an empty table (nothing
    // is out of date). A "qrtVersions" element that the text ends before it is closed (a document
    // cut short) or a version text that does not parse throws std::runtime_error and ends the
    // whole reading. A later family with the same id replaces the earlier one.
    static FamilyTable read(const std::string& document);

    // The family of a version: the key is its major, minor and micro numbers ("1.7.0" for
    // 1.7.0_45). Null when the document does not list it.
    const FamilyInfo* find(const QuorVersionDetails& version) const;
    const FamilyInfo* find(const std::string& versionText) const;

    // Whether a version of a listed family lies in the family's first range (min ≤ version ≤
    // max); true for a version whose family is not listed.
    bool isRecommended(const QuorVersionDetails& version) const;
    bool isRecommended(const std::string& versionText) const;

    // The inventory entries whose family's baseline is above their version, with the flag
    // kRecommendedForRemoval added when recommended, ascending by version. Entries of the same
    // release as `current` (its family and update, whatever their build, either architecture)
    // and entries of unlisted families are never out of date.
    std::vector<RuntimeEntry> outOfDate(const std::vector<RuntimeEntry>& inventory,
                                        const QuorVersionDetails& current) const;

    size_t size() const { return families_.size(); }
    bool empty() const { return families_.empty(); }

private:
    std::map<std::string, FamilyInfo> families_;
};

}  // namespace qscrub
