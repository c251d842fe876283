#include "removal/QuorScrubProgressDialog.h"

#include "removal/PageScripts.h"
#include "removal/RemovalDialogs.h"

namespace qscrub {
namespace ui {

QuorScrubProgressDialog::QuorScrubProgressDialog(const ::ui::UISettings& settings)
    : Dialog("quorscrub_progress.html", settings) {}

// Detached first, so that no event of the page runs this dialog's handlers while its parts go.
QuorScrubProgressDialog::~QuorScrubProgressDialog() { detach(); }

void QuorScrubProgressDialog::setStatus(const std::string& displayText, int number, int total) {
    getWindow().execJScript(PageScripts::setStatus(displayText, number, total));
}

void QuorScrubProgressDialog::onLoadComplete() {
    getWindow().execJScript(PageScripts::showProgressView(!done));
    Dialog::onLoadComplete();
}

void QuorScrubProgressDialog::onEvent(const std::string& name, const std::vector<std::string>& arguments) {
    if (name == "a" && !arguments.empty() && arguments[0] == "viewListLink") {
        setResult(RemovalDialogs::kLink);
        return;
    }
    Dialog::onEvent(name, arguments);
}

}  // namespace ui
}  // namespace qscrub
