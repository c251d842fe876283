#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace settings_impl {

// A read-only configuration. Absent keys raise ExceptionCode<303>; keys without value, or
// values of a type the operation cannot read, raise ExceptionCode<301>.
class IConfig {
public:
    virtual ~IConfig() = default;
    virtual int32_t getType(const char* key) const = 0;
    virtual bool hasValue(const char* key) const = 0;
    // Valid while the configuration lives.
    virtual const char* getCString(const char* key) const = 0;
    virtual int32_t getInt(const char* key) const = 0;
    virtual double getDouble(const char* key) const = 0;
    virtual bool getBool(const char* key) const = 0;
    virtual std::string getString(const char* key) const = 0;
    // In ascending byte order; valid while the configuration lives.
    virtual std::vector<const char*> getKeys() const = 0;
};

}  // namespace settings_impl
