/*
 * Builds a page font from the system's country name, the operating system index and the screen's
 * vertical resolution. The choice of face and the height arithmetic are left to dialogfont; here
 * the system is asked and the font created.
 */
#include "wizard/DialogFont.h"

#include <cwchar>
#include <string>

#include "base/Tstrings.h"
#include "system/SysInfo.h"
#include "wizard/DialogFontRules.h"

namespace {

std::string systemEnglishCountry() {
    wchar_t country[2048] = {};
    // On failure the empty name matches no country, so the operating system index alone decides
    // the face.
    if (!GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_SENGCOUNTRY, country, 2048)) return std::string();
    return tstrings::toUtf8(country);
}

int screenDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi;
}

}  // namespace

HFONT CreateDialogFont(bool bold, int points) {
    LOGFONTW font = {};
    // For 12 points at 96 dpi, 1152 / 72 gives 16, passed as -16.
    font.lfHeight = dialogfont::height(points, screenDpi());
    font.lfWeight = bold ? FW_BOLD : FW_MEDIUM;
    const std::wstring face = tstrings::toUtf16(dialogfont::faceName(systemEnglishCountry(), SysInfo::getOsIndex()));
    // Copies at most 31 characters; the zeroed structure supplies the terminator that wcsncpy
    // omits when a name is cut.
    wcsncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}
