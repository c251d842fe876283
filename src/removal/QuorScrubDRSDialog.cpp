#include "removal/QuorScrubDRSDialog.h"

#include "removal/PageScripts.h"

namespace qscrub {
namespace ui {

QuorScrubDRSDialog::QuorScrubDRSDialog(const std::vector<RuntimeEntry>& outOfDate, const ::ui::UISettings& settings)
    : Dialog("quorscrub_drs.html", settings), entries(outOfDate) {}

// Detached first, so that no event of the page runs this dialog's handlers while its parts go.
QuorScrubDRSDialog::~QuorScrubDRSDialog() { detach(); }

void QuorScrubDRSDialog::onLoadComplete() {
    for (const RuntimeEntry& entry : entries) getWindow().execJScript(PageScripts::addDrsItem(entry.displayText()));
    Dialog::onLoadComplete();
}

}  // namespace ui
}  // namespace qscrub
