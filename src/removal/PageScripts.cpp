/*
 * Builds the script text that the removal dialogs run in their pages. Display texts and list ids
 * go through ui::scriptLiteral before they are placed between single quotes, while numbers and
 * check states are written directly because they cannot contain a quote. The functions keep no
 * state and run nothing: the dialogs pass the returned string to their window.
 */
#include "removal/PageScripts.h"

#include "base/Tstrings.h"
#include "ui/ScriptLiteral.h"

namespace qscrub {

std::string PageScripts::addVersionItem(size_t index, const std::string& displayText) {
    return tstrings::format("addListItem('%d','%s');", static_cast<int>(index), ui::scriptLiteral(displayText).c_str());
}

std::string PageScripts::updateListItems(const RemovalList& items) {
    if (items.empty()) return std::string();
    std::string states;
    // The position in the string is the item's index, matching the index given to addVersionItem:
    // a checked item followed by an unchecked one gives "10".
    for (const RemovalItem& item : items) states += item.checked ? '1' : '0';
    return tstrings::format("updateListItems('%s');", states.c_str());
}

std::string PageScripts::showProgressView(bool running) {
    return tstrings::format("showProgressView(%d)", running ? 1 : 0);
}

std::string PageScripts::setStatus(const std::string& displayText, int number, int total) {
    return tstrings::format("setStatus('%s','%d','%d')", ui::scriptLiteral(displayText).c_str(), number, total);
}

std::string PageScripts::addSummaryItem(const std::string& listId, const std::string& displayText) {
    return tstrings::format("addListItem('%s', '%s');", ui::scriptLiteral(listId).c_str(),
                            ui::scriptLiteral(displayText).c_str());
}

std::string PageScripts::addDrsItem(const std::string& displayText) {
    return tstrings::format("addListItem('%s');", ui::scriptLiteral(displayText).c_str());
}

}  // namespace qscrub
