#pragma once

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "au/ValueStore.h"

// Policy values in memory by name; names in `failReads` / `failWrites` throw like a missing or
// read-only registry value.
class FakeStore : public au::ValueStore {
public:
    std::map<std::string, uint32_t> values;
    std::set<std::string> failReads, failWrites;
    std::vector<std::string> writes;

    uint32_t getValue(const au::RegValueSpec& spec) override {
        const auto found = values.find(spec.name);
        if (found == values.end() || failReads.count(spec.name)) throw std::runtime_error(spec.name + " missing");
        return found->second;
    }
    void setValue(const au::RegValueSpec& spec, uint32_t value) override {
        if (failWrites.count(spec.name)) throw std::runtime_error(spec.name + " read-only");
        writes.push_back(spec.name);
        values[spec.name] = value;
    }
};
