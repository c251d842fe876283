#pragma once

#include <array>
#include <optional>
#include <string>

#include "ValueStore.h"
#include "registry/RegKey.h"

namespace au {

// Single policy values of the auto-update component in the registry, plain or protected with
// the system's data protection (see Protection). The keys are opened on first use, once for
// reading and once for writing per location, and closed with the object.
class RegData : public ValueStore {
public:
    struct Location {
        const RegKey* root;
        std::string path;
    };
    using Locations = std::array<Location, 3>;

    // The component's own keys, in the 32-bit view.
    static Locations componentLocations();

    explicit RegData(bool newFormat) : RegData(newFormat, componentLocations()) {}
    // The same on other keys (for tests).
    RegData(bool newFormat, Locations locations) : newFormat_(newFormat), locations_(std::move(locations)) {}

    bool newFormat() const { return newFormat_; }

    // Failures are logged ("getValue(DWORD) failed: ..." / "setValue(DWORD) failed: ...") and
    // thrown again; unprotected data must be exactly four bytes.
    uint32_t getValue(const RegValueSpec& spec) override;
    void setValue(const RegValueSpec& spec, uint32_t value) override;

private:
    const RegKey& key(int location, RegKey::Mode mode);
    uint32_t readValue(const RegValueSpec& spec);
    void writeValue(const RegValueSpec& spec, uint32_t value);

    bool newFormat_;
    Locations locations_;
    // Reading keys at 0..2, writing keys at 3..5.
    std::array<std::optional<RegKey>, 6> keys_;
};

}  // namespace au
