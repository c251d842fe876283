#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "base/Logger.h"
#include "base/SysError.h"
#include "base/Tstrings.h"
#include "locale/Locale.h"
#include "system/DllFunction.h"

namespace {

using GetThreadPreferredUILanguagesFn = BOOL(WINAPI*)(DWORD, PULONG, PZZWSTR, PULONG);
const DWORD kIdsWithFallbacks = 0x34;  // MUI_LANGUAGE_ID | merge system and user fallbacks

Locale::LangId parseLangId(const std::string& piece) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(piece.c_str(), &end, 16);
    if (piece.empty() || *end != '\0' || value > 0xFFFF || !std::isxdigit(static_cast<unsigned char>(piece[0])))
        QRT_THROW(std::runtime_error("Cannot get langID: " + piece));
    return static_cast<Locale::LangId>(value);
}

// The fallback flags ask the system to merge the neutral language of each preferred language
// into the list; not every system does. Add each missing one right after its language, as the
// system would, so that a list such as 0407 still finds the locale that serves 7.
std::vector<Locale::LangId> withNeutralFallbacks(const std::vector<Locale::LangId>& ids) {
    std::vector<Locale::LangId> merged;
    for (Locale::LangId id : ids) {
        merged.push_back(id);
        const Locale::LangId neutral = PRIMARYLANGID(id);
        if (neutral != id && std::find(ids.begin(), ids.end(), neutral) == ids.end() &&
            std::find(merged.begin(), merged.end(), neutral) == merged.end())
            merged.push_back(neutral);
    }
    return merged;
}

std::vector<Locale::LangId> modernPreferredLanguages(GetThreadPreferredUILanguagesFn query) {
    logit("PreferredUILanguages: Vista+");
    ULONG count = 0, size = 0;
    // The error text comes from the library the run-time lookup found.
    const void* function = reinterpret_cast<const void*>(query);
    if (!query(kIdsWithFallbacks, &count, nullptr, &size))
        QRT_THROW(SysError("GetThreadPreferredUILanguages (detect size) failed", GetLastError(), function));
    std::wstring buffer(size, L'\0');
    if (!query(kIdsWithFallbacks, &count, &buffer[0], &size))
        QRT_THROW(SysError("GetThreadPreferredUILanguages (get values) failed", GetLastError(), function));
    buffer.resize(buffer.size() >= 2 ? buffer.size() - 2 : 0);
    std::vector<Locale::LangId> ids;
    for (const std::string& piece : tstrings::split(std::string(1, '\0'), tstrings::toUtf8(buffer)))
        ids.push_back(parseLangId(piece));
    return withNeutralFallbacks(ids);
}

std::vector<Locale::LangId> legacyPreferredLanguages() {
    logit("PreferredUILanguages: XP fallback");
    std::vector<Locale::LangId> ids;
    for (LANGID id : {LANGIDFROMLCID(GetThreadLocale()), GetUserDefaultUILanguage(), GetSystemDefaultUILanguage(),
                      static_cast<LANGID>(1033)}) {
        ids.push_back(id);
        if (PRIMARYLANGID(id) != id) ids.push_back(PRIMARYLANGID(id));
    }
    return ids;
}

}  // namespace

std::vector<Locale::LangId> Locale::preferredLanguages() {
    // Missing before Windows Vista.
    const DllFunction<GetThreadPreferredUILanguagesFn> query(Dll::fromSystemFolder(L"kernel32.dll"),
                                                             "GetThreadPreferredUILanguages");
    return query.available() ? modernPreferredLanguages(query) : legacyPreferredLanguages();
}
