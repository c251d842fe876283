#pragma once

#include <vector>

#include "scrub/RuntimeEntry.h"
#include "ui/Dialog.h"

namespace qscrub {
namespace ui {

// Shown instead of the removal when the organisation's deployment rule set is present: the
// out-of-date versions found, which the IT department may need, and nothing is removed.
class QuorScrubDRSDialog : public ::ui::Dialog {
public:
    explicit QuorScrubDRSDialog(const std::vector<RuntimeEntry>& outOfDate,
                                const ::ui::UISettings& settings = ::ui::UISettings::processWide());
    ~QuorScrubDRSDialog() override;
    void onLoadComplete() override;

private:
    const std::vector<RuntimeEntry> entries;
};

}  // namespace ui
}  // namespace qscrub
