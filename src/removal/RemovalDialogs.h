#pragma once

#include <string>
#include <vector>

#include "removal/RemovalItem.h"
#include "scrub/RuntimeEntry.h"

namespace qscrub {

// The removal's dialogs as its sequence sees them: each call shows a page and returns when the
// user has answered it. The installer shows the HTML pages; tests answer from a script.
// Results: 1 closed or cancelled, 2 next, 3 back, 4 the page's own link.
class RemovalDialogs {
public:
    enum Result { kClosed = 1, kNext = 2, kBack = 3, kLink = 4 };

    virtual ~RemovalDialogs() = default;
    virtual int showPrompt() = 0;
    // Shows the list with `items`; when it returns, `items` holds the boxes as the user left
    // them, whatever the result.
    virtual int showVersions(RemovalList& items) = 0;
    // Opens the progress page in its running view and returns at once.
    virtual void openProgress() = 0;
    virtual void setProgressStatus(const std::string& displayText, int number, int total) = 0;
    // Hides the running view, shows the finished one and returns its answer.
    virtual int finishProgress() = 0;
    virtual void showComplete(const std::vector<RuntimeEntry>& removed, const std::vector<RuntimeEntry>& remaining) = 0;
    virtual void showDrs(const std::vector<RuntimeEntry>& outOfDate) = 0;
};

}  // namespace qscrub
