#pragma once

#include <string>

// What the online options document says, for the user's language or else for English.
struct OnlineOptions {
    std::string offlineOptions;
    // The collector of the install report.
    std::string postStatus;
    std::string countryLookup;
    // Base address of the welcome banner.
    std::string bannerBase;
};

// Reads the document ("quor-update" with its "information" elements of version "1.0"): the
// elements for `languageCode` and for "en" are read in document order, and reading stops after
// the one for `languageCode`, so the user's language wins whatever the order. Returns 1 when the
// last element read named a post-status address (anything but "0"), else 0; 0 also for text that
// is no options document.
//
// A document that is not whole is refused: throws std::runtime_error, leaving `options` as it
// was, when the root element is not closed (an answer cut short) or a value read is longer than
// 255 bytes (it would have to be cut).
int readOnlineOptions(const std::string& document, const std::string& languageCode, OnlineOptions& options);
