/*
 * Matches a text against the list and returns the integer of the entry found, together with the
 * text to keep.
 */
#include "settings/FixedValueValidator.h"

#include "base/Tstrings.h"
#include "base/VekError.h"
#include "settings/ConfigValidator.h"
#include "settings/ConfigValue.h"

namespace settings_impl {

std::unique_ptr<ConfigValue> FixedValueValidator::validate(const char* text) const {
    if (!text) QRT_THROW(ConfigValidator::InavlidValueError());
    const std::string given(text);
    // Later entries win: with "on" as 1 and then "ON" as 2, neither case-sensitive, the text "on"
    // gives 2.
    for (auto entry = values_.rbegin(); entry != values_.rend(); ++entry) {
        const int mode = (entry->flags & FixedValue::kCaseSensitive) ? tstrings::kExact : tstrings::kIgnoreCase;
        if (!tstrings::equalsText(entry->text, given, mode)) continue;
        const std::string& kept = (entry->flags & FixedValue::kKeepOwnText) ? entry->text : given;
        return ConfigValue::fromInt(entry->value, &kept);
    }
    QRT_THROW(ConfigValidator::InavlidValueError());
}

}  // namespace settings_impl
