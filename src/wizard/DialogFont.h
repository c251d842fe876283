#pragma once

#include <windows.h>

// A font of the wizard pages in `points`, bold or not, in the face the system's default locale
// calls for (see DialogFontRules.h). The caller owns the font.
HFONT CreateDialogFont(bool bold, int points);
