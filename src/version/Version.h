#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "base/VekError.h"

namespace version {

// A parser reads `text` into at most `capacity` components, sets `capacity` to the number it
// found and returns the number of characters it could not recognise at the end of the text.
using Parser = size_t (*)(const std::string& text, size_t& capacity, int32_t* out);

// A whole decimal number starting with a digit; throws std::runtime_error otherwise.
int32_t parseComponent(const std::string& text);

// Dotted numbers: "2.8.51.16".
size_t parseDotted(const std::string& text, size_t& capacity, int32_t* out);

// Runtime versions: major "." minor [ "." micro [ "_" update ] { "-" tag } [ "-b" build ] ].
size_t parseRuntime(const std::string& text, size_t& capacity, int32_t* out);

// A version value of N components parsed by P, valid only with at least M components.
// Values compare by their components, not by the text they were parsed from.
template <size_t N, Parser P, size_t M>
class Base {
public:
    static const size_t kComponents = N;

    explicit Base(const std::string& text) : components_{} { init(text); }

    int32_t component(size_t index) const { return components_.at(index); }
    const std::array<int32_t, N>& components() const { return components_; }
    const std::string& text() const { return text_; }

    // A copy whose components from `count` on are marked absent (-1), so it orders before
    // every full version with the same leading components.
    Base truncated(size_t count) const {
        Base copy(*this);
        for (size_t i = count; i < N; ++i) copy.components_[i] = -1;
        return copy;
    }

    friend bool operator==(const Base& a, const Base& b) { return a.components_ == b.components_; }
    friend bool operator!=(const Base& a, const Base& b) { return !(a == b); }
    friend bool operator<(const Base& a, const Base& b) { return a.components_ < b.components_; }
    friend bool operator<=(const Base& a, const Base& b) { return a == b || a < b; }
    friend bool operator>(const Base& a, const Base& b) { return b < a; }
    friend bool operator>=(const Base& a, const Base& b) { return b <= a; }

private:
    void init(const std::string& text) {
        size_t count = N;
        std::array<int32_t, N> parsed{};
        const size_t unrecognised = P(text, count, parsed.data());
        if (unrecognised != 0)
            QRT_THROW(std::runtime_error("Failed to parse [" + text + "] version string completely." +
                                         " Number of unrecognised characters is " + std::to_string(unrecognised)));
        if (count < M)
            QRT_THROW(std::runtime_error("Failed to parse [" + text + "] version string. The string is too short"));
        components_ = parsed;
        text_ = text;
    }

    std::array<int32_t, N> components_;
    std::string text_;
};

}  // namespace version

// Four-part version of the auto-update component, such as 2.8.51.16.
class VersionDetails : public version::Base<4, version::parseDotted, 4> {
public:
    using Base::Base;
    VersionDetails(const Base& value) : Base(value) {}
};

// Runtime version: major, minor, micro, update, build, such as 1.8.0_51-b16.
class QuorVersionDetails : public version::Base<5, version::parseRuntime, 3> {
public:
    using Base::Base;
    QuorVersionDetails(const Base& value) : Base(value) {}

    int32_t major() const { return component(0); }
    int32_t minor() const { return component(1); }
    int32_t micro() const { return component(2); }
    int32_t update() const { return component(3); }
    int32_t build() const { return component(4); }
};

// Component counts used for truncated copies.
enum VersionPrecision { kFamily = 2, kRelease = 3, kWithoutBuild = 4 };

template <class V>
V truncated(const V& value, size_t count) {
    return V(value.truncated(count));
}

// 1.8.0_51-b16; absent parts are left out, update and build have at least two digits.
std::string toString(const QuorVersionDetails& version);

// Product name such as "Quor 8 Update 51 (64-bit)".
std::string displayName(const QuorVersionDetails& version, int bits);
