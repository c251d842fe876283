#include "FamilyTable.h"

#include <algorithm>
#include <stdexcept>

#include "base/VekError.h"
#include "xml/XmlReader.h"

namespace qscrub {

namespace {

// The text of a value element's first child node, or `fallback` when the element is absent or
// has no child node.
std::string valueOf(const xml::XmlNode& parent, const char* name, const std::string& fallback) {
    const xml::XmlNode* element = xml::findChildElement(parent.firstChild.get(), name);
    if (element == nullptr || element->firstChild == nullptr) return fallback;
    return element->firstChild->name;
}

// The first "range" of the family's "ranges", or null.
const xml::XmlNode* firstRange(const xml::XmlNode& family) {
    const xml::XmlNode* ranges = xml::findChildElement(family.firstChild.get(), "ranges");
    if (ranges == nullptr) return nullptr;
    return xml::findChildElement(ranges->firstChild.get(), "range");
}

FamilyInfo readFamily(const xml::XmlNode& family, const std::string& id) {
    const std::string latest = valueOf(family, "latestVersion", id);
    const std::string baseline = valueOf(family, "baselineVersion", id);
    std::string min = id;
    std::string max = latest;
    if (const xml::XmlNode* range = firstRange(family)) {
        min = valueOf(*range, "minVersion", id);
        max = valueOf(*range, "maxVersion", latest);
    }
    return FamilyInfo{QuorVersionDetails(id), QuorVersionDetails(latest), QuorVersionDetails(baseline),
                      QuorVersionDetails(min), QuorVersionDetails(max)};
}

// The installer's own runtime, whatever build the registry gives for it: its entry reads the
// full version ("1.8.0_51-b16") while the installer knows its release ("1.8.0_51"), and it has
// just been installed, so it is never offered for removal.
bool isSameRelease(const QuorVersionDetails& a, const QuorVersionDetails& b) {
    return truncated(a, kWithoutBuild) == truncated(b, kWithoutBuild);
}

std::string familyKey(const QuorVersionDetails& version) {
    return std::to_string(version.major()) + "." + std::to_string(version.minor()) + "." +
           std::to_string(version.micro());
}

}  // namespace

FamilyTable FamilyTable::read(const std::string& document) {
    FamilyTable table;
    const std::unique_ptr<xml::XmlNode> top = xml::XmlReader::parse(document.c_str());
    const xml::XmlNode* root = xml::findChildElement(top.get(), "qrtVersions");
    if (root == nullptr) return table;
    // An answer without a length ends wherever the connection broke off; a family cut before its
    // maxVersion would take the latest version as the top of its range and recommend what the
    // whole document does not. The root's end tag is the document's last word.
    if (!root->closed)
        QRT_THROW(std::runtime_error("The latest-version document ends before its root element is closed"));
    // From the first "family" on, every following sibling counts, whatever its name.
    for (const xml::XmlNode* node = xml::findChildElement(root->firstChild.get(), "family"); node != nullptr;
         node = node->next.get()) {
        if (node->firstChild == nullptr) continue;
        const std::string* id = xml::attributeValue(node->attributes.get(), "id");
        if (id == nullptr) continue;
        FamilyInfo info = readFamily(*node, *id);
        table.families_.erase(*id);
        table.families_.emplace(*id, std::move(info));
    }
    return table;
}

const FamilyInfo* FamilyTable::find(const QuorVersionDetails& version) const {
    const auto found = families_.find(familyKey(version));
    return found == families_.end() ? nullptr : &found->second;
}

const FamilyInfo* FamilyTable::find(const std::string& versionText) const {
    return find(QuorVersionDetails(versionText));
}

bool FamilyTable::isRecommended(const QuorVersionDetails& version) const {
    const FamilyInfo* family = find(version);
    if (family == nullptr) return true;
    return family->min <= version && version <= family->max;
}

bool FamilyTable::isRecommended(const std::string& versionText) const {
    return isRecommended(QuorVersionDetails(versionText));
}

std::vector<RuntimeEntry> FamilyTable::outOfDate(const std::vector<RuntimeEntry>& inventory,
                                                 const QuorVersionDetails& current) const {
    std::vector<RuntimeEntry> result;
    for (const RuntimeEntry& entry : inventory) {
        if (isSameRelease(entry.version, current)) continue;
        const FamilyInfo* family = find(entry.version);
        if (family == nullptr || !(family->baseline > entry.version)) continue;
        RuntimeEntry outdated = entry;
        if (isRecommended(entry.version)) outdated.flags |= RuntimeEntry::kRecommendedForRemoval;
        result.push_back(outdated);
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const RuntimeEntry& a, const RuntimeEntry& b) { return a.version < b.version; });
    return result;
}

}  // namespace qscrub
