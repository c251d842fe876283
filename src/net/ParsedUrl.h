#pragma once

#include <string>

// A URL as the connection's parser splits it (HttpConnection::parseUrl). Rules about where a
// request may go look at these parts, never at the URL's text: the text can name one host at
// its start and reach another ("https://a.example:x@b.example/").
struct ParsedUrl {
    enum Scheme { kOther, kHttp, kHttps };

    Scheme scheme = kOther;
    std::string host;
    // The port the connection uses: the URL's own, else the scheme's default.
    unsigned port = 0;
    std::string user;
    std::string password;

    bool hasCredentials() const { return !user.empty() || !password.empty(); }
};
