#include "wizard/CSetupProgressDialog.h"

#include <commctrl.h>

#include "base/Logger.h"
#include "base/Tstrings.h"
#include "ipc/Assert.h"
#include "locale/Locale.h"
#include "online/VerifiedBanner.h"
#include "resources/resource.h"
#include "system/SysInfo.h"
#include "version/ThisBuild.h"
#include "wizard/BannerImage.h"
#include "wizard/PictureScale.h"

namespace {

// Posted by the worker, sent by the owner: all handled on the window's thread.
const UINT kShowPage = WM_APP + 1;
const UINT kPassEnded = WM_APP + 2;
const UINT kHidePage = WM_APP + 3;
const UINT kDestroyPage = WM_APP + 4;

const int kFirstVistaIndex = 2;
const Locale::LangId kJapanese = 1041;


}  // namespace

const uint16_t CSetupProgressDialog::kRange;

// Creates the page and dispatches its messages until the page is destroyed.
class CSetupProgressDialog::WindowThread : public ipc::Runnable {
public:
    explicit WindowThread(CSetupProgressDialog& page) : page_(page) {}

    // Starts the thread and waits until the page exists or has failed.
    bool start() {
        thread_ = ipc::Thread::start(this, false);
        ipc::Mutex::Lock lock(created_);
        while (!done_) created_.wait(lock);
        if (!window_) SetLastError(error_);
        return window_ != nullptr;
    }
    void join() { thread_.join(); }
    HWND window() const { return window_; }

private:
    void run() override {
        const HWND window = page_.createModeless(GetDesktopWindow());
        const DWORD error = GetLastError();
        {
            ipc::Mutex::Lock lock(created_);
            window_ = window;
            error_ = error;
            done_ = true;
            created_.notify(false);
        }
        if (!window) return;
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (IsDialogMessageW(window, &message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    CSetupProgressDialog& page_;
    ipc::Thread thread_;
    ipc::Conditional created_;
    bool done_ = false;
    HWND window_ = nullptr;
    DWORD error_ = 0;
};

CSetupProgressDialog::CSetupProgressDialog(HINSTANCE instance, const char* mailboxName)
    : WizardDialog(instance, IDD_SETUP_PROGRESS), mailbox_(mailboxName) {}

CSetupProgressDialog::~CSetupProgressDialog() {
    try {
        stop();
        stopWorker();
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
}

bool CSetupProgressDialog::start() {
    if (windowThread_) return true;
    modeless_ = true;
    windowThread_.reset(new WindowThread(*this));
    if (windowThread_->start()) return true;
    const DWORD error = GetLastError();
    windowThread_->join();
    windowThread_.reset();
    SetLastError(error);
    return false;
}

void CSetupProgressDialog::hide() {
    if (windowThread_) SendMessageW(windowThread_->window(), kHidePage, 0, 0);
}

void CSetupProgressDialog::stop() {
    if (!windowThread_) return;
    PostMessageW(windowThread_->window(), kDestroyPage, 0, 0);
    windowThread_->join();
    windowThread_.reset();
}

BOOL CSetupProgressDialog::onInitDialog() {
    createBackgroundBrush();
    const HWND bar = item(IDC_PROGRESS_BAR);
    PostMessageW(bar, PBM_SETBKCOLOR, 0, colour(colours().barBackground));
    PostMessageW(bar, PBM_SETBARCOLOR, 0, colour(colours().bar));
    PostMessageW(bar, PBM_SETRANGE32, 0, kRange);
    suppressCloseBox();
    createFonts(12, true);
    setFont(IDC_STATUS_TEXT, smallFont());
    worker_ = ipc::Thread::start(this, false);
    workerStarted_ = true;
    ShowWindow(window(), SW_HIDE);
    return FALSE;
}

// The worker: shows the page, then runs one pass of the install's stages over the bar until the
// last stage completes or the page stops it.
void CSetupProgressDialog::run() {
    try {
        PostMessageW(window(), kShowPage, 0, 0);
        mailbox_.run(this);
        PostMessageW(window(), kPassEnded, 0, 0);
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
}

// On the window's thread, when the window goes (and again, harmlessly, from the destructor).
void CSetupProgressDialog::stopWorker() {
    if (!workerStarted_) return;
    mailbox_.stop();
    worker_.join();
    workerStarted_ = false;
}

void CSetupProgressDialog::setPosition(uint32_t position) {
    barPosition_ = position > kRange ? kRange : position;
    // Posted: any thread may report, and none waits for the window.
    if (const HWND bar = item(IDC_PROGRESS_BAR)) PostMessageW(bar, PBM_SETPOS, barPosition_, 0);
}

bool CSetupProgressDialog::onCommand(int id) {
    // The test form has no buttons: Escape ends it. The install's page cannot be cancelled.
    if (id != IDCANCEL || modeless_) return false;
    endWith(IDCANCEL);
    return true;
}

bool CSetupProgressDialog::onMessage(UINT message, WPARAM, LPARAM, INT_PTR& result) {
    result = TRUE;
    switch (message) {
        case kShowPage:
            if (!hiddenForGood_) showPage();
            return true;
        case kPassEnded:
            ShowWindow(window(), SW_HIDE);
            return true;
        case kHidePage:
            hiddenForGood_ = true;
            ShowWindow(window(), SW_HIDE);
            return true;
        case kDestroyPage:
            DestroyWindow(window());
            return true;
        default:
            return false;
    }
}

void CSetupProgressDialog::showPage() {
    ShowWindow(window(), SW_SHOW);
    if (SysInfo::getOsIndex() >= kFirstVistaIndex) {
        SetWindowPos(window(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetWindowPos(window(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    } else {
        SetForegroundWindow(item(IDC_BANNER));
    }
}

void CSetupProgressDialog::onDestroy() {
    QRT_ASSERT(GetWindowThreadProcessId(window(), nullptr) == GetCurrentThreadId());
    stopWorker();
    if (modeless_) PostQuitMessage(0);
}

void CSetupProgressDialog::releaseGdi() {
    banner_.reset();
    WizardDialog::releaseGdi();
}

HBRUSH CSetupProgressDialog::onCtlColorStatic(HDC dc, int id) {
    if (id == IDC_STATUS_TEXT) {
        paintOnBackground(dc, smallFont());
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    }
    if (id == IDC_BANNER) return paintBanner(dc, item(IDC_BANNER));
    return backgroundBrush();
}

// The banner that passed its digest check, else the built-in one; nothing when GDI+ is missing.
void CSetupProgressDialog::loadBanner() {
    bannerLoaded_ = true;
    const BannerImage loader;
    if (!loader.available()) return;
    HBITMAP picture = loader.decode(VerifiedBanner::bytes());
    if (!picture)
        picture = static_cast<HBITMAP>(LoadImageW(instance(), MAKEINTRESOURCEW(IDB_PROGRESS_BANNER), IMAGE_BITMAP, 0,
                                                  0, LR_CREATEDIBSECTION));
    banner_.reset(picture);
}

HBRUSH CSetupProgressDialog::paintBanner(HDC dc, HWND control) {
    const HBRUSH none = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    if (!bannerLoaded_) loadBanner();
    RECT area = {};
    if (!banner_.valid() || !dc || !GetClientRect(control, &area)) return none;
    const SIZE image = banner_.size();
    // As large beside the page's texts on every screen as at 96 DPI, where it fills the control.
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    const picturescale::Extent drawn =
        picturescale::drawnSize({image.cx, image.cy}, dpi, {area.right - area.left, area.bottom - area.top});
    int x = 0;
    int height = drawn.height;
    // Japanese pages centre the banner and leave room below it.
    if (Locale().getLangId() == kJapanese) {
        x = (area.right - area.left - drawn.width) / 2;
        height = drawn.height - picturescale::scaled(15, dpi);
    }
    // The control itself draws nothing: what the picture leaves free is the band's colour.
    FillRect(dc, &area, bandBrush());
    SetStretchBltMode(dc, HALFTONE);
    StretchBlt(dc, x, 0, drawn.width, height, banner_.dc(), 0, 0, image.cx, image.cy, SRCCOPY);
    return none;
}
