#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "ipc/Conditional.h"
#include "ipc/Runnable.h"
#include "ipc/Thread.h"
#include "progress/OperationMailbox.h"
#include "progress/Progress.h"
#include "wizard/GdiObject.h"
#include "wizard/WizardDialog.h"

// The progress page of the install. It owns the operation mailbox; its worker thread polls the
// mailbox and moves the bar through the weighted stages of the install, so the bar moves while
// the package engine, on the main thread, only announces when stages start.
//
// The install's form runs the page's window on a thread of its own (start()): the main thread
// spends the install inside the package engine and dispatches no messages, and this way the
// page stays painted and the bar moves on every system. The test form is an ordinary modal page
// (doModal()) that Escape ends.
//
// The worker never waits for the window: it only posts to it. Everything that touches the window
// happens on the window's own thread, so showing, hiding and destroying the page cannot race.
class CSetupProgressDialog : public WizardDialog, private ipc::Runnable, public progress::ProgressUpdater {
public:
    static const uint16_t kRange = 1000;

    // Creates (or reuses) the mailbox of that name; throws VekError<ipc::PlatformError> when it
    // cannot.
    explicit CSetupProgressDialog(HINSTANCE instance, const char* mailboxName = progress::OperationMailbox::kName);
    ~CSetupProgressDialog() override;

    // Creates the page on its own thread; it shows itself once its worker runs. False, with the
    // last system error set, when the page could not be created.
    bool start();
    // Hides the page for good; it stays until stop().
    void hide();
    // Destroys a started page: its worker is stopped, the mailbox cleared, its threads joined.
    void stop();

    // The bar as the progress model sees it; positions above the range show the range.
    uint32_t getPosition() override { return barPosition_; }
    uint32_t getRange() override { return kRange; }
    void setPosition(uint32_t position) override;
    // The bar stays at the last position set.
    void complete() override {}

protected:
    BOOL onInitDialog() override;
    bool onCommand(int id) override;
    HBRUSH onCtlColorStatic(HDC dc, int id) override;
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;
    void onDestroy() override;
    void releaseGdi() override;

private:
    class WindowThread;

    void run() override;
    void stopWorker();
    void showPage();
    HBRUSH paintBanner(HDC dc, HWND control);
    void loadBanner();

    progress::OperationMailbox mailbox_;
    std::atomic<uint32_t> barPosition_{0};
    ipc::Thread worker_;
    bool workerStarted_ = false;
    // Window thread only: the caller hid the page, the worker must not show it again.
    bool hiddenForGood_ = false;
    bool modeless_ = false;
    std::unique_ptr<WindowThread> windowThread_;
    bool bannerLoaded_ = false;
    MemoryBitmap banner_;
};
