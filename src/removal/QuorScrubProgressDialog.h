#pragma once

#include <atomic>
#include <string>

#include "ui/Dialog.h"

namespace qscrub {
namespace ui {

// The progress page: opened in its running view while the uninstalls run, then shown again in
// its finished view, where the link to the list of removed versions answers 4 and the button 2.
class QuorScrubProgressDialog : public ::ui::Dialog {
public:
    explicit QuorScrubProgressDialog(const ::ui::UISettings& settings = ::ui::UISettings::processWide());
    ~QuorScrubProgressDialog() override;
    // Which view the page shows when it loads next.
    void setDone(bool finished) { done = finished; }
    // Fills the status line: the version being removed, its number from 1 and the total.
    void setStatus(const std::string& displayText, int number, int total);

    void onLoadComplete() override;
    void onEvent(const std::string& name, const std::vector<std::string>& arguments) override;

private:
    std::atomic<bool> done{false};
};

}  // namespace ui
}  // namespace qscrub
