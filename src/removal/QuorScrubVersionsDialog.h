#pragma once

#include <mutex>

#include "removal/RemovalItem.h"
#include "ui/Dialog.h"

namespace qscrub {
namespace ui {

// The list of out-of-date versions with a check box each. The page reports every click with
// the boxes' states; the dialog keeps them, so that after show the list holds the user's
// choice. Its back button answers 1 (the page sends "cancel").
class QuorScrubVersionsDialog : public ::ui::Dialog {
public:
    explicit QuorScrubVersionsDialog(const RemovalList& items,
                                     const ::ui::UISettings& settings = ::ui::UISettings::processWide());
    ~QuorScrubVersionsDialog() override;
    // The items with the boxes as the page last reported them.
    RemovalList items() const;

    void onLoadComplete() override;
    void onEvent(const std::string& name, const std::vector<std::string>& arguments) override;

private:
    // The page's events arrive on the UI thread, the caller reads the list on its own.
    mutable std::mutex itemsLock;
    RemovalList list;
};

}  // namespace ui
}  // namespace qscrub
