/*
 * Keeps 32-bit policy values in the registry in the form their spec asks for: a plain DWORD,
 * binary data protected for the user, or Base64 text protected for the machine. A public call
 * first resolves the spec for the storage format, then takes the cached or newly opened key of
 * that location, and then converts between the number and its stored form. The public methods log
 * errors from these steps and throw them on, so the private ones need no logging.
 */
#include "RegData.h"

#include <cstring>
#include <stdexcept>

#include "DataProtection.h"
#include "base/Logger.h"
#include "base/VekError.h"
#include "registry/RegistryNames.h"

namespace au {

namespace {

// Copies the value in memory order, which is little-endian on Windows: 0x0810 becomes 10 08 00 00.
Bytes toBytes(uint32_t value) {
    Bytes bytes(sizeof(value));
    std::memcpy(bytes.data(), &value, sizeof(value));
    return bytes;
}

uint32_t toValue(const Bytes& bytes) {
    uint32_t value = 0;
    // Must come before the copy, which would read past the end of shorter data and silently drop
    // the rest of longer data.
    if (bytes.size() != sizeof(value)) QRT_THROW(std::runtime_error("decrypted data has wrong size"));
    std::memcpy(&value, bytes.data(), sizeof(value));
    return value;
}

}  // namespace

// The order must match RegLocation, because `key` uses the location number as an index.
RegData::Locations RegData::componentLocations() {
    return Locations{Location{&RegKey::hklm32(), regnames::kPolicyKey},
                     Location{&RegKey::hklm32(), std::string(regnames::kPolicyKey) + "\\" + regnames::kPolicyCheckSubkey},
                     Location{&RegKey::hkcu32(), regnames::kPolicyKey}};
}

const RegKey& RegData::key(int location, RegKey::Mode mode) {
    // Location 1 has slot 1 for reading and slot 4 for writing, so the two modes never share a
    // key.
    std::optional<RegKey>& cached = keys_.at(static_cast<size_t>(location + (mode == RegKey::kWrite ? 3 : 0)));
    if (!cached) {
        const Location& where = locations_.at(static_cast<size_t>(location));
        // If the open throws, the slot stays empty and the next call tries again.
        cached.emplace(RegKey::open(*where.root, where.path, mode));
    }
    return *cached;
}

uint32_t RegData::getValue(const RegValueSpec& spec) {
    try {
        // Resolving inside the try block gets an unknown location or protection logged too, and it
        // keeps bad numbers away from the index in `key`.
        return readValue(spec.resolved(newFormat_));
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
        QRT_LOG_ERROR("getValue(DWORD) failed: " << error.what());
        throw;
    }
}

void RegData::setValue(const RegValueSpec& spec, uint32_t value) {
    try {
        writeValue(spec.resolved(newFormat_), value);
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
        QRT_LOG_ERROR("setValue(DWORD) failed: " << error.what());
        throw;
    }
}

uint32_t RegData::readValue(const RegValueSpec& spec) {
    const RegKey& from = key(spec.location, RegKey::kRead);
    switch (spec.protection) {
        case kUserProtected:
            return toValue(unprotectData(from.queryBinary(spec.name)));
        case kMachineProtected:
            return toValue(unprotectData(base64ToBinary(from.queryString(spec.name))));
        // Only kPlain arrives here, since `resolved` has rejected numbers outside the enum.
        default:
            return from.queryDword(spec.name);
    }
}

void RegData::writeValue(const RegValueSpec& spec, uint32_t value) {
    const RegKey& to = key(spec.location, RegKey::kWrite);
    switch (spec.protection) {
        case kUserProtected:
            to.setBinary(spec.name, protectData(toBytes(value), false));
            break;
        case kMachineProtected:
            to.setString(spec.name, binaryToBase64(protectData(toBytes(value), true)));
            break;
        default:
            to.setDword(spec.name, value);
    }
}

}  // namespace au
