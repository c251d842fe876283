// The latest-version document read as the removal reads it, and the out-of-date rule over an
// inventory that holds the installer's own release, older and newer runtimes of the families
// the document may list, some at the ends of the usual ranges. The answer is held against a
// reference of this file's own: a plain scan of the parsed document that asks nothing of the
// family table (its lookup, its range test, its release test). Aborts on any difference.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "base/Logger.h"
#include "scrub/FamilyTable.h"
#include "version/ThisBuild.h"
#include "xml/XmlReader.h"

namespace {

void require(bool condition, const char* property) {
    if (condition) return;
    std::fprintf(stderr, "broken property: %s\n", property);
    std::abort();
}

std::vector<RuntimeEntry> inventory() {
    std::vector<RuntimeEntry> installed;
    for (const char* version : {"1.6.0", "1.6.0_20", "1.6.0_44", "1.6.0_45", "1.7.0", "1.7.0_01", "1.7.0_45",
                                "1.7.0_79", "1.7.0_80", "1.7.0_81-b02", "1.8.0_20-b26", "1.8.0_51-b03",
                                "1.8.0_51-b16", "1.8.0_60", "1.9.0_04", "1.5.0_10"})
        for (const int bits : {32, 64}) installed.emplace_back(QuorVersionDetails(version), bits);
    return installed;
}

// The reference, from the rule as written. Parsed node lists are walked by hand.

const xml::XmlNode* firstElementNamed(const xml::XmlNode* node, const char* name) {
    for (; node != nullptr; node = node->next.get())
        if (!node->isText && node->name == name) return node;
    return nullptr;
}

const std::string* idOf(const xml::XmlNode& family) {
    for (const xml::XmlAttribute* attribute = family.attributes.get(); attribute; attribute = attribute->next.get())
        if (attribute->name == "id") return &attribute->value;
    return nullptr;
}

// A value element gives the text of its first child node; absent, or without a child node, it
// leaves the default.
std::string valueText(const xml::XmlNode* parent, const char* name, const std::string& fallback) {
    const xml::XmlNode* element = parent ? firstElementNamed(parent->firstChild.get(), name) : nullptr;
    return element && element->firstChild ? element->firstChild->name : fallback;
}

struct Family {
    std::string id;
    QuorVersionDetails version, latest, baseline, min, max;
};

// Id, latest and baseline default to the id; the first range's min to the id, its max to the
// latest, also when the family has no range at all.
Family familyOf(const xml::XmlNode& node, const std::string& id) {
    const std::string latest = valueText(&node, "latestVersion", id);
    const std::string baseline = valueText(&node, "baselineVersion", id);
    const xml::XmlNode* ranges = firstElementNamed(node.firstChild.get(), "ranges");
    const xml::XmlNode* range = ranges ? firstElementNamed(ranges->firstChild.get(), "range") : nullptr;
    // The id is a version too: one that does not parse ends the reading like any other.
    return Family{id, QuorVersionDetails(id), QuorVersionDetails(latest), QuorVersionDetails(baseline),
                  QuorVersionDetails(valueText(range, "minVersion", id)),
                  QuorVersionDetails(valueText(range, "maxVersion", latest))};
}

// Every family of the document in document order: from the first "family" element on, each
// following sibling with content and an id, whatever its name. Null when the reading fails: a
// root the text ends inside, or a version that does not parse.
std::unique_ptr<std::vector<Family>> familiesOf(const std::string& document) {
    auto families = std::make_unique<std::vector<Family>>();
    try {
        const std::unique_ptr<xml::XmlNode> top = xml::XmlReader::parse(document.c_str());
        const xml::XmlNode* root = firstElementNamed(top.get(), "qrtVersions");
        if (root == nullptr) return families;
        if (!root->closed) return nullptr;
        for (const xml::XmlNode* node = firstElementNamed(root->firstChild.get(), "family"); node;
             node = node->next.get()) {
            const std::string* id = idOf(*node);
            if (node->firstChild && id) families->push_back(familyOf(*node, *id));
        }
    } catch (const std::runtime_error&) {
        return nullptr;
    }
    return families;
}

struct Expected {
    int32_t major, minor, micro, update, build, arch;
    bool recommended;
    bool operator<(const Expected& other) const {
        return std::tie(major, minor, micro, update, build, arch, recommended) <
               std::tie(other.major, other.minor, other.micro, other.update, other.build, other.arch,
                        other.recommended);
    }
    bool operator==(const Expected& other) const { return !(*this < other) && !(other < *this); }
};

Expected expectedOf(const RuntimeEntry& entry, bool recommended) {
    const QuorVersionDetails& v = entry.version;
    return Expected{v.major(), v.minor(), v.micro(), v.update(), v.build(), entry.arch, recommended};
}

// An entry is out of date when the last family listed under its major.minor.micro has a
// baseline above it, and recommended when min <= version <= max; the installer's own release
// (the same first four components, whatever the build) never is.
std::vector<Expected> referenceOutOfDate(const std::vector<Family>& families, const std::vector<RuntimeEntry>& installed,
                                         const QuorVersionDetails& current) {
    std::vector<Expected> expected;
    for (const RuntimeEntry& entry : installed) {
        const QuorVersionDetails& v = entry.version;
        if (v.major() == current.major() && v.minor() == current.minor() && v.micro() == current.micro() &&
            v.update() == current.update())
            continue;
        const std::string key = std::to_string(v.major()) + "." + std::to_string(v.minor()) + "." +
                                std::to_string(v.micro());
        const Family* family = nullptr;
        for (const Family& candidate : families)
            if (candidate.id == key) family = &candidate;
        if (family == nullptr || !(v < family->baseline)) continue;
        expected.push_back(expectedOf(entry, !(v < family->min) && !(family->max < v)));
    }
    std::sort(expected.begin(), expected.end());
    return expected;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Logger::instance() = Logger(std::string());  // no log file while fuzzing
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<RuntimeEntry> installed = inventory();
    static const QuorVersionDetails current(ThisBuild::kFullVersion);
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::unique_ptr<std::vector<Family>> families = familiesOf(text);
    std::optional<qscrub::FamilyTable> table;
    try {
        table = qscrub::FamilyTable::read(text);
    } catch (const std::runtime_error& error) {
        // A cut document or a version that does not parse ends the reading: the documented outcome.
        QRT_LOG_CAUGHT(error);
    }
    require(table.has_value() == (families != nullptr), "the document is read exactly when the rule reads it");
    if (!table) return 0;

    const std::vector<RuntimeEntry> outdated = table->outOfDate(installed, current);
    std::vector<Expected> answered;
    for (size_t i = 0; i < outdated.size(); ++i) {
        const RuntimeEntry& entry = outdated[i];
        require(i == 0 || !(entry.version < outdated[i - 1].version), "the runtimes come in ascending order");
        require((entry.flags & ~static_cast<uint32_t>(RuntimeEntry::kRecommendedForRemoval)) == RuntimeEntry::kListed,
                "an out-of-date runtime keeps its own flags");
        answered.push_back(expectedOf(entry, (entry.flags & RuntimeEntry::kRecommendedForRemoval) != 0));
    }
    std::sort(answered.begin(), answered.end());
    require(answered == referenceOutOfDate(*families, installed, current),
            "exactly the runtimes below their family's baseline are out of date, recommended within its first range");
    return 0;
}
