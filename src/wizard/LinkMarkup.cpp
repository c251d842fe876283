/*
 * Rewrites the template markers into anchor markup or strips them for measuring. toAnchor converts
 * the first pair, while visibleText removes every marker.
 */
#include "wizard/LinkMarkup.h"

#include "base/Tstrings.h"

namespace linkmarkup {
namespace {

const char kOpen[] = "<l>";
const char kClose[] = "</l>";

}  // namespace

bool toAnchor(const std::string& text, const std::string& url, std::string& markup) {
    const size_t open = text.find(kOpen);
    if (open == std::string::npos) return false;
    // Searching from the opening marker ignores a stray closing one before it.
    const size_t close = text.find(kClose, open);
    if (close == std::string::npos) return false;
    std::string result = text;
    // The end is replaced first: the longer opening anchor would shift the position held in close.
    result.replace(close, sizeof(kClose) - 1, "</A>");
    result.replace(open, sizeof(kOpen) - 1, "<A HREF=\"" + url + "\">");
    markup = result;
    return true;
}

std::string visibleText(const std::string& text) {
    return tstrings::replaceAll(tstrings::replaceAll(text, kOpen, ""), kClose, "");
}

}  // namespace linkmarkup
