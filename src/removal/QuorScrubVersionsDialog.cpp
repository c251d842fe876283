#include "removal/QuorScrubVersionsDialog.h"

#include "base/Logger.h"
#include "removal/PageScripts.h"

namespace qscrub {
namespace ui {

QuorScrubVersionsDialog::QuorScrubVersionsDialog(const RemovalList& items, const ::ui::UISettings& settings)
    : Dialog("quorscrub_versions.html", settings), list(items) {}

// Detached first, so that no event of the page runs this dialog's handlers while its parts go.
QuorScrubVersionsDialog::~QuorScrubVersionsDialog() { detach(); }

RemovalList QuorScrubVersionsDialog::items() const {
    std::lock_guard<std::mutex> lock(itemsLock);
    return list;
}

// Next removes what items() holds ticked, so the page must show exactly that: a list that did
// not fill whole (rows missing, or boxes left unticked) fails the load, and show throws before
// the user can press anything.
void QuorScrubVersionsDialog::onLoadComplete() {
    try {
        const RemovalList shown = items();
        for (size_t i = 0; i < shown.size(); ++i)
            getWindow().execJScript(PageScripts::addVersionItem(i, shown[i].entry.displayText()));
        if (!shown.empty()) getWindow().execJScript(PageScripts::updateListItems(shown));
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
        failLoad(error.what());
        return;
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
        failLoad("unknown exception");
        return;
    }
    Dialog::onLoadComplete();
}

void QuorScrubVersionsDialog::onEvent(const std::string& name, const std::vector<std::string>& arguments) {
    if (name == "checkbox_clicked" && !arguments.empty()) {
        const std::string& states = arguments[0];
        std::lock_guard<std::mutex> lock(itemsLock);
        // Character i belongs to item i, and the shorter of the two ends the loop: "10" for three
        // items checks the first, unchecks the second and leaves the third as it was.
        for (size_t i = 0; i < states.size() && i < list.size(); ++i) list[i].checked = states[i] == '1';
    }
    Dialog::onEvent(name, arguments);
}

}  // namespace ui
}  // namespace qscrub
