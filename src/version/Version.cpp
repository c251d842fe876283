/*
 * Turns version texts into component arrays, and parsed versions back into text and product names.
 * parseDotted reads plain dotted numbers; parseRuntime uses it for the leading parts and hands a
 * remainder such as "0_51-b16" to a tail parser that consumes it from the front. Bad text is
 * mostly reported by the returned count of unrecognised characters, which the constructor in the
 * header turns into an error. Components that are not found stay untouched in the output array, so
 * the caller has to fill it beforehand.
 */
#include "Version.h"

#include <algorithm>
#include <vector>

#include "base/Tstrings.h"

namespace version {

int32_t parseComponent(const std::string& text) {
    if (text.empty() || text[0] < '0' || text[0] > '9')
        QRT_THROW(std::runtime_error("Failed to recognize version component in [" + text + "]"));
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            QRT_THROW(std::runtime_error("Failed to recognize version component in [" + text + "]"));
        value = value * 10 + (c - '0');
        // Checking after each digit keeps value within INT32_MAX before the next multiplication,
        // so the 64-bit sum cannot overflow however long the text is.
        if (value > INT32_MAX)
            QRT_THROW(std::runtime_error("Failed to recognize version component in [" + text + "]"));
    }
    return static_cast<int32_t>(value);
}

namespace {

// On failure value keeps its old content, because it is assigned only after parseComponent
// returns.
bool tryParseComponent(const std::string& text, int32_t& value) {
    try {
        value = parseComponent(text);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

void checkProgress(size_t left, size_t before) {
    if (left > before)
        QRT_THROW(std::runtime_error(tstrings::format("[%d < %d] failed", static_cast<int>(before), static_cast<int>(left))));
}

// The runtime-specific tail after major.minor: micro, update, tags and build. `rest` shrinks
// as parts are recognised; `count` counts each recognised step.
size_t parseRuntimeTail(std::string rest, size_t& count, int32_t* out) {
    // Micro (required): up to the first "_" or "-".
    const size_t microEnd = rest.find_first_of("_-");
    int32_t value = 0;
    if (!tryParseComponent(rest.substr(0, microEnd), value)) return rest.size();
    out[2] = value;
    ++count;
    auto advance = [&rest](size_t consumed) {
        const size_t before = rest.size();
        rest.erase(0, consumed);
        checkProgress(rest.size(), before);
    };
    advance(microEnd == std::string::npos ? rest.size() : microEnd);

    // Update (optional): "_" and a number up to the next "-".
    if (!rest.empty() && rest[0] == '_') {
        const size_t end = rest.find('-', 1);
        // For "_51-b16" end is 3, so "51" is read and "-b16" stays for the steps below. A bad
        // number such as "_51b16" stays whole and ends up in the unrecognised count.
        if (tryParseComponent(rest.substr(1, end == std::string::npos ? std::string::npos : end - 1), value)) {
            out[3] = value;
            ++count;
            advance(end == std::string::npos ? rest.size() : end);
        }
    }

    // Tags (optional): "-ea" and the like, skipped up to the build part.
    auto isBuildPart = [](const std::string& text) { return text.size() > 2 && text.compare(0, 2, "-b") == 0; };
    bool skippedTag = false;
    // A bare "-b" is too short for a build part and is skipped as a tag, while "-beta" passes for
    // one, fails as a number below and stays in rest.
    while (!rest.empty() && rest[0] == '-' && !isBuildPart(rest)) {
        const size_t end = rest.find('-', 1);
        const size_t tagLength = (end == std::string::npos ? rest.size() : end) - 1;
        // An empty tag is not consumed, so "1.8.0-" ends with one unrecognised character.
        if (tagLength == 0) break;
        advance(tagLength + 1);
        skippedTag = true;
    }
    // Tags add one step together, however many there are, and store no component.
    if (skippedTag) ++count;

    // Build (optional): "-b" and a number up to the next "-".
    if (isBuildPart(rest)) {
        const size_t end = rest.find('-', 2);
        if (tryParseComponent(rest.substr(2, end == std::string::npos ? std::string::npos : end - 2), value)) {
            out[4] = value;
            ++count;
            advance(end == std::string::npos ? rest.size() : end);
        }
    }
    return rest.size();
}

}  // namespace

size_t parseDotted(const std::string& text, size_t& capacity, int32_t* out) {
    if (capacity == 0) QRT_THROW(std::length_error("Destination buffer can't be empty"));
    const std::vector<std::string> parts = tstrings::split(".", text);
    const size_t taken = std::min(capacity, parts.size());
    size_t parsed = 0;
    size_t consumed = 0;
    for (; parsed < taken; ++parsed) {
        int32_t value = 0;
        if (!tryParseComponent(parts[parsed], value)) break;
        out[parsed] = value;
        // The dot is counted except after the last part taken, so "1.8.0_51" with three slots
        // leaves "0_51", exactly where the tail parser has to begin.
        consumed += parts[parsed].size() + (parsed + 1 < taken ? 1 : 0);
    }
    if (consumed > text.size())
        QRT_THROW(std::runtime_error("[" + std::to_string(consumed) + " < " + std::to_string(text.size()) + "] failed"));
    capacity = parsed;
    return text.size() - consumed;
}

size_t parseRuntime(const std::string& text, size_t& capacity, int32_t* out) {
    // The tail parser writes as far as out[4] without checking a size itself.
    if (capacity < 5) QRT_THROW(std::length_error("Insufficient size of destination buffer"));
    int32_t scratch[3] = {0, 0, 0};
    size_t parsed = 3;
    const size_t unrecognised = parseDotted(text, parsed, scratch);
    size_t count = 0;
    for (size_t i = 0; i < std::min<size_t>(parsed, 2); ++i) {
        if (scratch[i] <= 0) {
            capacity = count;
            if (i == 0) return text.size();
            // Parsing again with a single slot measures the major part alone: "1.0.5" leaves
            // ".0.5", four characters.
            size_t majorOnly = 1;
            int32_t major = 0;
            return parseDotted(text, majorOnly, &major);
        }
        out[i] = scratch[i];
        ++count;
    }
    if (parsed == 3) {
        out[2] = scratch[2];
        ++count;
    }
    if (unrecognised == 0 || parsed != 2) {
        capacity = count;
        return unrecognised;
    }
    const size_t left = parseRuntimeTail(text.substr(text.size() - unrecognised), count, out);
    checkProgress(left, unrecognised);
    capacity = count;
    return left;
}

}  // namespace version

std::string toString(const QuorVersionDetails& v) {
    std::string text = std::to_string(v.major());
    // Components marked absent (-1) are skipped here. Update and build are also skipped at 0,
    // which parses back to the same value because a missing part reads as 0.
    if (v.minor() >= 0) text += "." + std::to_string(v.minor());
    if (v.micro() >= 0) text += "." + std::to_string(v.micro());
    if (v.update() > 0) text += tstrings::format("_%02d", static_cast<int>(v.update()));
    if (v.build() > 0) text += tstrings::format("-b%02d", static_cast<int>(v.build()));
    return text;
}

std::string displayName(const QuorVersionDetails& v, int bits) {
    const int32_t minor = v.minor();
    std::string name;
    if (minor <= 4) {
        name = "Quor 2 Runtime Environment, SE v" + toString(truncated(v, kWithoutBuild));
    } else if (minor == 5) {
        name = "Qorb Runtime Environment 5.0";
    } else if (minor == 6) {
        // A version truncated to its family has micro -1, so it takes the shorter name.
        name = v.micro() == 0 && v.update() <= 1 ? "Quor(TM) Runtime Environment 6" : "Quor(TM) 6";
    } else if (minor == 7 && v.micro() == 0 && v.update() <= 5) {
        name = "Quor(TM) 7";
    } else {
        name = "Quor " + std::to_string(minor);
    }
    // Up to minor 4 the update is already inside the version text, as in "v1.4.2_19".
    if (minor >= 5 && v.update() > 0) name += " Update " + std::to_string(v.update());
    if (bits == 64) name += " (64-bit)";
    return name;
}
