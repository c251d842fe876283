#pragma once

#include <vector>

#include "scrub/RuntimeEntry.h"
#include "ui/Dialog.h"

namespace qscrub {
namespace ui {

// The summary: the versions removed and the out-of-date versions that remain.
class QuorScrubCompleteDialog : public ::ui::Dialog {
public:
    QuorScrubCompleteDialog(const std::vector<RuntimeEntry>& removed, const std::vector<RuntimeEntry>& remaining,
                            const ::ui::UISettings& settings = ::ui::UISettings::processWide());
    ~QuorScrubCompleteDialog() override;
    void onLoadComplete() override;

private:
    const std::vector<RuntimeEntry> removedEntries;
    const std::vector<RuntimeEntry> remainingEntries;
};

}  // namespace ui
}  // namespace qscrub
