#pragma once

#include <string>

namespace ui {

// `text` made safe to stand between the quotes of a script string literal, single or double:
// quotes, backslashes, line ends, the two line separators and control characters become
// escapes, and "<" and ">" too, so that no markup can close a script. Other UTF-8 text stays as
// it is. The host puts names from the registry and the network into the pages' calls this way,
// so that a name with a quote can neither break the call nor add a statement of its own.
std::string scriptLiteral(const std::string& text);

}  // namespace ui
