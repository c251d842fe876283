#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct LocaleDescriptor;

// One of the installer's eleven user-interface locales. A default-constructed Locale is the
// default locale: the first supported one that matches the user's preferred UI languages,
// else English.
class Locale {
public:
    using LangId = uint16_t;

    class LocaleObserver {
    public:
        virtual ~LocaleObserver() = default;
        // False stops the walk.
        virtual bool observe(const Locale& locale) = 0;
    };

    Locale();
    // The fallback locale, "en" (1033).
    static Locale english();

    // The supported locale with exactly this language id; throws std::runtime_error otherwise.
    static Locale fromLangId(LangId langId);
    // Whether a supported locale lists `langId` among its match ids; sets `locale` to it.
    static bool isSupported(LangId langId, Locale& locale);
    // The default for this list of preferred languages, in their order.
    static Locale fromPreferredLanguages(const std::vector<LangId>& languages);
    // The thread's preferred UI languages, most preferred first.
    static std::vector<LangId> preferredLanguages();
    static void forEachSupported(LocaleObserver& observer);

    LangId getLangId() const;
    std::string getName() const;
    std::string getShortName() const;
    // Whether this locale serves users who prefer `langId`.
    bool hasMatchId(LangId langId) const;

    friend bool operator==(const Locale& a, const Locale& b) { return a.descriptor_ == b.descriptor_; }
    friend bool operator!=(const Locale& a, const Locale& b) { return !(a == b); }

private:
    explicit Locale(const LocaleDescriptor* descriptor) : descriptor_(descriptor) {}

    const LocaleDescriptor* descriptor_;
};

// Finds a supported locale by language id, exactly or through the match ids.
class LocaleMatcher : public Locale::LocaleObserver {
public:
    enum Kind { kExactLangId, kMatchIds };
    LocaleMatcher(Locale::LangId wanted, Kind kind) : wanted_(wanted), kind_(kind) {}

    bool observe(const Locale& locale) override;
    bool found() const { return found_; }
    const Locale& locale() const { return locale_; }

private:
    Locale::LangId wanted_;
    Kind kind_;
    bool found_ = false;
    Locale locale_ = Locale::english();
};
