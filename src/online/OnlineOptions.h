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
// last element read named a post-status address (anything but "0"), else 0.
//
// A text that is no options document, or not a whole one, is refused: throws std::runtime_error
// saying why, leaving `options` as it was, when the text holds no element, starts with text
// instead of markup, has another root element than "quor-update", ends before its root element
// is closed (an answer cut short) or has a value read that is longer than 255 bytes (it would
// have to be cut). A UTF-8 byte-order mark at the start is no text (xml::XmlReader).
int readOnlineOptions(const std::string& document, const std::string& languageCode, OnlineOptions& options);
