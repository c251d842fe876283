#pragma once

#include <cstddef>
#include <string>

namespace settings_impl {

// Structural UTF-8 test: every lead byte must be followed by as many continuation bytes
// (10xxxxxx) as it announces, up to the old five-continuation form. Code points are not
// checked further, so overlong forms and surrogates pass. Returns the offset of the first
// offending byte, or text.size() when the whole text passes.
size_t isPlainText(const std::string& text);

inline bool passesPlainText(const std::string& text) { return isPlainText(text) == text.size(); }

}  // namespace settings_impl
