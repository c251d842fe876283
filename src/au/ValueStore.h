#pragma once

#include <cstdint>

#include "RegValueSpec.h"

namespace au {

// Reads and writes single 32-bit policy values; failures throw.
class ValueStore {
public:
    virtual ~ValueStore() = default;
    virtual uint32_t getValue(const RegValueSpec& spec) = 0;
    virtual void setValue(const RegValueSpec& spec, uint32_t value) = 0;
};

}  // namespace au
