#include "locale/Locale.h"

// Host builds have no preferred UI languages: the default locale is English.
std::vector<Locale::LangId> Locale::preferredLanguages() { return {}; }
