/*
 * Maps language ids to the supported locales, each of which is a row of one constant table.
 * Lookups walk the table through forEachSupported with a LocaleMatcher, which stops at the first
 * row that fits. The default constructor picks the locale from the user's preferred languages.
 */
#include "Locale.h"

#include "base/VekError.h"

struct LocaleDescriptor {
    Locale::LangId langId;
    const char* name;
    const char* shortName;
    // Unused places are 0, which ends the search in hasMatchId; a row may also fill all four.
    Locale::LangId matchIds[4];
};

namespace {

// Searched in this order; English is the fallback everywhere.
const LocaleDescriptor kSupported[] = {
    {1033, "en", nullptr, {9}},
    {2052, "zh_CN", "zh", {2052, 4100, 4}},
    {1041, "ja", nullptr, {17}},
    {1028, "zh_TW", nullptr, {1028, 3076, 5124, 31748}},
    {1031, "de", nullptr, {7}},
    {1034, "es", nullptr, {10}},
    {1036, "fr", nullptr, {12}},
    {1040, "it", nullptr, {16}},
    {1042, "ko", nullptr, {18}},
    {1046, "pt_BR", nullptr, {1046}},
    {1053, "sv", nullptr, {29}},
};
// Points to the first row, so "en" must stay there.
const LocaleDescriptor* const kEnglish = &kSupported[0];

}  // namespace

bool LocaleMatcher::observe(const Locale& locale) {
    // With 3076, the exact comparison finds no row, while the match ids lead to zh_TW.
    found_ = kind_ == kExactLangId ? locale.getLangId() == wanted_ : locale.hasMatchId(wanted_);
    if (found_) locale_ = locale;
    return !found_;
}

Locale::Locale() : Locale(fromPreferredLanguages(preferredLanguages())) {}

Locale Locale::english() { return Locale(kEnglish); }

void Locale::forEachSupported(LocaleObserver& observer) {
    for (const LocaleDescriptor& descriptor : kSupported)
        if (!observer.observe(Locale(&descriptor))) return;
}

Locale Locale::fromLangId(LangId langId) {
    LocaleMatcher matcher(langId, LocaleMatcher::kExactLangId);
    forEachSupported(matcher);
    if (matcher.found()) return matcher.locale();
    QRT_THROW(std::runtime_error("unsupported locale langId: " + std::to_string(langId)));
}

bool Locale::isSupported(LangId langId, Locale& locale) {
    LocaleMatcher matcher(langId, LocaleMatcher::kMatchIds);
    forEachSupported(matcher);
    // Without a match the caller's `locale` is left as it was.
    if (matcher.found()) locale = matcher.locale();
    return matcher.found();
}

Locale Locale::fromPreferredLanguages(const std::vector<LangId>& languages) {
    Locale locale(kEnglish);
    // The order of the preferences decides, not that of the table: for {99, 7, 9}, 99 fits no row,
    // 7 gives "de", and 9 is not tried.
    for (LangId id : languages)
        if (isSupported(id, locale)) return locale;
    return Locale(kEnglish);
}

Locale::LangId Locale::getLangId() const { return descriptor_->langId; }
std::string Locale::getName() const { return descriptor_->name; }
std::string Locale::getShortName() const { return descriptor_->shortName ? descriptor_->shortName : descriptor_->name; }

bool Locale::hasMatchId(LangId langId) const {
    for (LangId id : descriptor_->matchIds) {
        if (id == 0) break;
        if (id == langId) return true;
    }
    return false;
}
