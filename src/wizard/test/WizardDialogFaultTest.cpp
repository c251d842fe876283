// A page whose handler throws: the dialog procedure catches it, logs it with its function and the
// page goes on. In the 32-bit build an exception that left the procedure would end the process,
// because it cannot unwind through the system's frames of the modal loop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <stdexcept>

#include "resource.h"
#include "system/test/LogTail.h"
#include "wizard/WizardDialog.h"

namespace {

using ::testing::HasSubstr;

const UINT kFail = WM_APP;
const UINT kEnd = WM_APP + 1;
const int kEndCode = 7;

// Fails on its first posted message and ends on the second, both posted when it opens.
class FailingPage : public WizardDialog {
public:
    FailingPage() : WizardDialog(GetModuleHandleW(nullptr), IDD_SETUP_COMPLETE_ERROR) {}

    int handled = 0;

protected:
    BOOL onInitDialog() override {
        PostMessageW(window(), kFail, 0, 0);
        PostMessageW(window(), kEnd, 0, 0);
        return TRUE;
    }
    bool onCommand(int) override { return false; }
    bool onMessage(UINT message, WPARAM, LPARAM, INT_PTR& result) override {
        if (message == kFail) throw std::runtime_error("the page's handler failed");
        if (message != kEnd) return false;
        ++handled;
        endWith(kEndCode);
        result = TRUE;
        return true;
    }
};

TEST(WizardDialogFault, AnExceptionInAHandlerIsLoggedAndThePageGoesOn) {
    LogTail log;
    FailingPage page;
    EXPECT_EQ(page.doModal(nullptr), kEndCode);
    EXPECT_EQ(page.handled, 1);
    const std::string text = log.text();
    EXPECT_THAT(text, HasSubstr("the page's handler failed"));
    EXPECT_THAT(text, HasSubstr("WizardDialog::dialogProc"));
}

}  // namespace
