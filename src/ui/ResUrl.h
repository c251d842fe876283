#pragma once

#include <string>

namespace ui {

// The res:// address of the resources of the program file at `modulePath`, ending in "/":
// "res://" + the path with "\" written as "%5C" and blanks as "%20". "%" and "#" are escaped
// too, so that a folder name holding them cannot cut the address short or change it.
std::string resBaseUrl(const std::string& modulePath);

}  // namespace ui
