#pragma once

#include <memory>

#include "removal/QuorScrubProgressDialog.h"
#include "removal/RemovalDialogs.h"
#include "ui/UISettings.h"

namespace qscrub {

// The removal's dialogs as HTML pages of the installer's resources, shown by the HTML dialog
// engine while the calling thread waits.
class HtmlRemovalDialogs : public RemovalDialogs {
public:
    explicit HtmlRemovalDialogs(const ::ui::UISettings& settings = ::ui::UISettings::processWide());
    ~HtmlRemovalDialogs() override;

    int showPrompt() override;
    int showVersions(RemovalList& items) override;
    void openProgress() override;
    void setProgressStatus(const std::string& displayText, int number, int total) override;
    int finishProgress() override;
    void showComplete(const std::vector<RuntimeEntry>& removed, const std::vector<RuntimeEntry>& remaining) override;
    void showDrs(const std::vector<RuntimeEntry>& outOfDate) override;

private:
    const ::ui::UISettings settings;
    // From openProgress to the end of finishProgress.
    std::unique_ptr<ui::QuorScrubProgressDialog> progress;
};

}  // namespace qscrub
