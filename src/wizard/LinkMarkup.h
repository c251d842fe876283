#pragma once

#include <string>

// The link texts of the wizard's templates mark their clickable words with "<l>" and "</l>",
// so that translators never handle addresses; the addresses come from the string table.
namespace linkmarkup {

// The text with "<l>" made an anchor to `url` and "</l>" its end, as the link control reads it.
// False, with `markup` untouched, when either marker is missing or they are out of order.
bool toAnchor(const std::string& text, const std::string& url, std::string& markup);

// What the link control shows of a template text: the text without its markers.
std::string visibleText(const std::string& text);

}  // namespace linkmarkup
