#include "removal/QuorScrubDialog.h"

#include "removal/RemovalDialogs.h"

namespace qscrub {
namespace ui {

QuorScrubDialog::QuorScrubDialog(const ::ui::UISettings& settings) : Dialog("quorscrub.html", settings) {}

// Detached first, so that no event of the page runs this dialog's handlers while its parts go.
QuorScrubDialog::~QuorScrubDialog() { detach(); }

void QuorScrubDialog::onEvent(const std::string& name, const std::vector<std::string>& arguments) {
    if (name == "a" && !arguments.empty() && arguments[0] == "manageListLink") {
        setResult(RemovalDialogs::kLink);
        return;
    }
    Dialog::onEvent(name, arguments);
}

}  // namespace ui
}  // namespace qscrub
