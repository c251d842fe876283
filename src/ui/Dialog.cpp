#include "Dialog.h"

#include <windows.h>

#include <cstdlib>
#include <stdexcept>

#include "base/Logger.h"
#include "base/Tstrings.h"
#include "base/VekError.h"
#include "browsers/Browsers.h"

namespace ui {

Dialog::Dialog(const std::string& page, const UISettings& settings)
    : pageUrl((settings.baseUrl.empty() ? UISettings::defaultBaseUrl() : settings.baseUrl) + page),
      locale(settings.locale),
      loadTimeoutMs(settings.pageLoadTimeoutMs),
      window(new BrowserWindow(settings.viewFactory)) {}

Dialog::~Dialog() { detach(); }

void Dialog::detach() {
    try {
        window->destroy();
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
}

int Dialog::show() {
    {
        ipc::Mutex::Lock lock(resultSignal);
        result = 0;
        answered = false;
    }
    open();
    int answer;
    {
        // An answer given while the page was loading is already here and ends the wait at once.
        ipc::Mutex::Lock lock(resultSignal);
        while (!answered) resultSignal.wait(lock);
        answer = result;
    }
    hide();
    return answer;
}

// Every open waits for its own page, a reload of a page already shown included.
void Dialog::open() {
    try {
        window->load(pageUrl, &events, [this] { beginLoad(); });
    } catch (...) {
        ipc::Mutex::Lock lock(pageSignal);
        if (pageState == kLoading) pageState = kNotLoaded;
        throw;
    }
    waitForPage();
    window->setVisible(true);
}

// On the UI thread, just before the page is asked for: whatever an earlier page reported before
// this point no longer counts. The window may be new, so the page's last word on the Close
// command is applied again.
void Dialog::beginLoad() {
    uint32_t flags;
    {
        ipc::Mutex::Lock lock(pageSignal);
        pageState = kLoading;
        loadFailure.clear();
        flags = windowFlags;
    }
    window->enableCloseButton(flags);
}

// Bounded: a page whose own navigation fails, or that does not load in time, ends the wait with
// an error instead of holding the caller forever.
void Dialog::waitForPage() {
    ipc::Mutex::Lock lock(pageSignal);
    const DWORD started = GetTickCount();
    while (pageState == kLoading) {
        const DWORD waited = GetTickCount() - started;
        if (waited >= loadTimeoutMs || !pageSignal.waitFor(lock, loadTimeoutMs - waited)) break;
    }
    if (pageState == kFailed) {
        pageState = kNotLoaded;
        if (!loadFailure.empty())
            QRT_THROW(std::runtime_error(
                tstrings::format("page %s failed to fill: %s", pageUrl.c_str(), loadFailure.c_str())));
        QRT_THROW(std::runtime_error(tstrings::format("page %s failed to load: navigation error 0x%08lX",
                                                      pageUrl.c_str(), static_cast<unsigned long>(navigationStatus))));
    }
    if (pageState == kLoading) {
        pageState = kNotLoaded;
        QRT_THROW(std::runtime_error(
            tstrings::format("page %s did not load within %lu ms", pageUrl.c_str(), loadTimeoutMs)));
    }
}

// Outside the page lock: the UI thread's handlers take it, and hiding waits for that thread.
void Dialog::hide() { window->setVisible(false); }

void Dialog::setResult(int code) {
    ipc::Mutex::Lock lock(resultSignal);
    result = code;
    answered = true;
    resultSignal.notify(false);
}

const std::string& Dialog::getParam(size_t index, const std::vector<std::string>& arguments) {
    if (index >= arguments.size()) QRT_THROW(std::runtime_error("no parameter at the given position"));
    return arguments[index];
}

std::string Dialog::getLocale() { return locale; }

void Dialog::onClose() {
    QRT_LOG_TRACE("Dialog::onClose())");
    setResult(kClosed);
}

void Dialog::onLoadComplete() {
    QRT_LOG_TRACE("Dialog::onLoadComplete())");
    loadCompleteHandled = true;
    {
        ipc::Mutex::Lock lock(pageSignal);
        pageState = kLoaded;
        pageSignal.notify(false);
    }
    window->centerWindow();
}

void Dialog::failLoad(const std::string& reason) {
    QRT_LOG_ERROR("Dialog::failLoad(" << pageUrl << "): " << reason);
    loadCompleteHandled = true;
    ipc::Mutex::Lock lock(pageSignal);
    if (pageState != kLoading) return;
    pageState = kFailed;
    loadFailure = reason.empty() ? "unknown failure" : reason;
    pageSignal.notify(false);
}

void Dialog::PageEvents::onLoadComplete() {
    owner.loadCompleteHandled = false;
    try {
        owner.onLoadComplete();
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
    if (!owner.loadCompleteHandled) owner.Dialog::onLoadComplete();
}

// Only a failure while the page itself is loading ends show's wait; later ones (a link the page
// follows) are the control's to log.
void Dialog::onNavigateError(int32_t status) {
    ipc::Mutex::Lock lock(pageSignal);
    if (pageState != kLoading) return;
    pageState = kFailed;
    navigationStatus = status;
    pageSignal.notify(false);
}

void Dialog::onUnload() {
    QRT_LOG_TRACE("Dialog::onUnload())");
    ipc::Mutex::Lock lock(pageSignal);
    pageState = kNotLoaded;
}

void Dialog::onEvent(const std::string& name, const std::vector<std::string>& arguments) {
    QRT_LOG_TRACE("Dialog::onEvent(" << name << ")");
    if (name == "cancel") {
        if (HWND hwnd = window->getHwnd()) SendMessageW(hwnd, WM_CLOSE, 0, 0);
    } else if (name == "next") {
        setResult(kNext);
    } else if (name == "back") {
        setResult(kBack);
    } else if (name == "a") {
        browsers::launchDefault(getParam(0, arguments));
    }
}

void Dialog::setWindowProp(const std::string& name, const std::vector<std::string>& values) {
    const std::string property = tstrings::toLower(name);
    HWND hwnd = window->getHwnd();
    if (property == "title") {
        if (values.size() != 1) {
            QRT_LOG_ERROR("setWindowProp(Title): requires 1 params");
            return;
        }
        QRT_LOG_INFO(tstrings::format("setWindowProp(Title): %s", values[0].c_str()));
        if (hwnd) SetWindowTextW(hwnd, tstrings::toUtf16(values[0]).c_str());
    } else if (property == "size") {
        if (values.size() != 2) {
            QRT_LOG_ERROR("setWindowProp(Size): requires 2 params");
            return;
        }
        const int width = std::atoi(values[0].c_str());
        const int height = std::atoi(values[1].c_str());
        QRT_LOG_INFO(tstrings::format("setWindowProp(Size): %d x %d", width, height));
        if (hwnd) SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (property == "closebutton") {
        if (values.size() != 1) {
            QRT_LOG_ERROR("setWindowProp(closeButton): requires 1 params");
            return;
        }
        const int enabled = std::atoi(values[0].c_str());
        uint32_t flags;
        {
            ipc::Mutex::Lock lock(pageSignal);
            windowFlags = enabled ? (windowFlags | 1u) : (windowFlags & ~1u);
            flags = windowFlags;
        }
        QRT_LOG_INFO(tstrings::format("setWindowProp(closeButton): %d", enabled));
        window->enableCloseButton(flags);
    } else {
        QRT_LOG_ERROR(tstrings::format("setWindowProp: unexpected prop: '%s'", name.c_str()));
    }
}

}  // namespace ui
