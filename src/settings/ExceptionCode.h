#pragma once

#include <cstdint>

#include "settings/Exception.h"

namespace settings_impl {

// The model's own failures, one type per code so callers can catch exactly one of them:
// 301 no value (or one of another type), 302 text not convertible, 303 key not present.
template <int32_t Code>
class ExceptionCode : public settings::Exception {
public:
    ExceptionCode() : settings::Exception(Code) {}
};

using NoValueError = ExceptionCode<settings::kKeyWithoutValue>;
using ConversionError = ExceptionCode<settings::kEmptyKey>;
using MissingKeyError = ExceptionCode<settings::kInvalidKey>;

}  // namespace settings_impl
