/*
 * Shows the steps of a removal as HTML dialogs that share one set of page settings. Most dialogs
 * live only for one call. The progress dialog is kept between calls: openProgress creates it,
 * setProgressStatus updates it and finishProgress takes it away.
 */
#include "removal/HtmlRemovalDialogs.h"

#include "removal/QuorScrubCompleteDialog.h"
#include "removal/QuorScrubDRSDialog.h"
#include "removal/QuorScrubDialog.h"
#include "removal/QuorScrubVersionsDialog.h"

namespace qscrub {

HtmlRemovalDialogs::HtmlRemovalDialogs(const ::ui::UISettings& pageSettings) : settings(pageSettings) {}
HtmlRemovalDialogs::~HtmlRemovalDialogs() = default;

int HtmlRemovalDialogs::showPrompt() { return ui::QuorScrubDialog(settings).show(); }

int HtmlRemovalDialogs::showVersions(RemovalList& items) {
    ui::QuorScrubVersionsDialog dialog(items, settings);
    const int answer = dialog.show();
    // Copied back whatever the answer was, so the caller has to check the answer before acting on
    // the list.
    items = dialog.items();
    return answer;
}

void HtmlRemovalDialogs::openProgress() {
    progress.reset(new ui::QuorScrubProgressDialog(settings));
    progress->open();
}

void HtmlRemovalDialogs::setProgressStatus(const std::string& displayText, int number, int total) {
    // Ignored when no progress dialog is open.
    if (progress) progress->setStatus(displayText, number, total);
}

int HtmlRemovalDialogs::finishProgress() {
    if (!progress) return kClosed;
    // Moving the dialog out empties the member, so later status calls do nothing and a second
    // finish returns kClosed.
    std::unique_ptr<ui::QuorScrubProgressDialog> dialog(std::move(progress));
    // Hidden first, then shown again in its done state by show(), which delivers the user's
    // answer.
    dialog->hide();
    dialog->setDone(true);
    return dialog->show();
}

void HtmlRemovalDialogs::showComplete(const std::vector<RuntimeEntry>& removed,
                                      const std::vector<RuntimeEntry>& remaining) {
    ui::QuorScrubCompleteDialog(removed, remaining, settings).show();
}

void HtmlRemovalDialogs::showDrs(const std::vector<RuntimeEntry>& outOfDate) {
    ui::QuorScrubDRSDialog(outOfDate, settings).show();
}

}  // namespace qscrub
