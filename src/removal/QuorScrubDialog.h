#pragma once

#include "ui/Dialog.h"

namespace qscrub {
namespace ui {

// The prompt: out-of-date versions were found. Uninstall answers 2, remind-me-later 1, and the
// link to the list 4.
class QuorScrubDialog : public ::ui::Dialog {
public:
    explicit QuorScrubDialog(const ::ui::UISettings& settings = ::ui::UISettings::processWide());
    ~QuorScrubDialog() override;
    void onEvent(const std::string& name, const std::vector<std::string>& arguments) override;
};

}  // namespace ui
}  // namespace qscrub
