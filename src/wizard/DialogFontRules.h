#pragma once

#include <string>

// How the wizard picks its fonts, apart from the system calls that create them.
namespace dialogfont {

// The face name for a system whose default locale names `englishCountry` (compared without
// regard to case) on the operating system of index `osIndex` (2 and above: Vista or later).
std::string faceName(const std::string& englishCountry, int osIndex);

// The logical height of a `points` font on a screen of `dpi` pixels per inch: negative, so that
// the system matches the character height rather than the cell height.
int height(int points, int dpi);

}  // namespace dialogfont
