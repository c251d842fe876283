#pragma once

#include <string>

#include "removal/RemovalItem.h"

namespace qscrub {

// The calls the removal dialogs make into their pages. Every text from outside (a version's
// name comes from the registry) is escaped for the script's string literal.
class PageScripts {
public:
    // The list page: "addListItem('<index>','<text>');"
    static std::string addVersionItem(size_t index, const std::string& displayText);
    // The list page: "updateListItems('<states>');", one "1" or "0" per item; empty when the
    // list is (the page is then not called).
    static std::string updateListItems(const RemovalList& items);
    // The progress page: "showProgressView(<running>)".
    static std::string showProgressView(bool running);
    // The progress page: "setStatus('<text>','<number>','<total>')".
    static std::string setStatus(const std::string& displayText, int number, int total);
    // The complete page: "addListItem('<listId>', '<text>');"
    static std::string addSummaryItem(const std::string& listId, const std::string& displayText);
    // The deployment rule set page: "addListItem('<text>');"
    static std::string addDrsItem(const std::string& displayText);
};

}  // namespace qscrub
