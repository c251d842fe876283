#include "removal/QuorScrubCompleteDialog.h"

#include "removal/PageScripts.h"

namespace qscrub {
namespace ui {

QuorScrubCompleteDialog::QuorScrubCompleteDialog(const std::vector<RuntimeEntry>& removed,
                                                 const std::vector<RuntimeEntry>& remaining,
                                                 const ::ui::UISettings& settings)
    : Dialog("quorscrub_complete.html", settings), removedEntries(removed), remainingEntries(remaining) {}

// Detached first, so that no event of the page runs this dialog's handlers while its parts go.
QuorScrubCompleteDialog::~QuorScrubCompleteDialog() { detach(); }

void QuorScrubCompleteDialog::onLoadComplete() {
    for (const RuntimeEntry& entry : removedEntries)
        getWindow().execJScript(PageScripts::addSummaryItem("uninstalledList", entry.displayText()));
    for (const RuntimeEntry& entry : remainingEntries)
        getWindow().execJScript(PageScripts::addSummaryItem("remainingList", entry.displayText()));
    Dialog::onLoadComplete();
}

}  // namespace ui
}  // namespace qscrub
