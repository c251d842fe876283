/*
 * Plays a scripted list of steps in place of a real page. Opening an address posts one message per
 * step to a hidden message window, whose procedure runs the step with the page's handler and the
 * host window. A generation number ties each message to its open, and destroying the view drops
 * what is still queued. A holding step can also keep the thread busy until another thread's action
 * is waiting.
 */
#include "StandinView.h"

#include "base/Logger.h"

namespace uitest {

namespace {

const wchar_t kClass[] = L"QrtStandinView";
const UINT kPlayStep = WM_APP + 7;
const DWORD kHoldGuardMs = 60000;

// Sent messages are the other threads' actions: MsgWait wakes for them without running them,
// PeekMessage runs them.
bool actionPending() { return (HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE) != 0; }

// Returns false when the guard time runs out or the wait fails.
bool runActionsUntil(HANDLE ready) {
    for (;;) {
        const DWORD woken = MsgWaitForMultipleObjectsEx(1, &ready, kHoldGuardMs, QS_SENDMESSAGE, MWMO_INPUTAVAILABLE);
        if (woken == WAIT_OBJECT_0) return true;
        if (woken != WAIT_OBJECT_0 + 1) return false;
        // Checked again before messages run: if `ready` was set meanwhile, the waiting action may
        // be the one to hold.
        if (WaitForSingleObject(ready, 0) == WAIT_OBJECT_0) return true;
        MSG message;
        // Runs the sent messages but leaves posted steps in the queue, so script order is kept.
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

bool waitForAction() {
    while (!actionPending()) {
        if (MsgWaitForMultipleObjectsEx(0, nullptr, kHoldGuardMs, QS_SENDMESSAGE, MWMO_INPUTAVAILABLE) != WAIT_OBJECT_0)
            return false;
    }
    return true;
}

}  // namespace

ui::PageViewFactory StandinView::factory(std::vector<Step> script, std::atomic<int>* opened, ScriptLog* scripts) {
    return [script, opened, scripts](ui::BrowserWindow& host) -> ui::PageView* {
        return new StandinView(host, script, opened, scripts);
    };
}

StandinView::StandinView(ui::BrowserWindow& host, std::vector<Step> script, std::atomic<int>* opened,
                         ScriptLog* scripts)
    : host(host), script(std::move(script)), opened(opened), scripts(scripts) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClass;
    RegisterClassW(&windowClass);
    messages = CreateWindowExW(0, kClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Set after creation, so messages during CreateWindowExW find no view and get default
    // handling.
    SetWindowLongPtrW(messages, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

StandinView::Step StandinView::holdNextAction(HANDLE ready, HANDLE holding, Step then) {
    return [=](ui::WindowHandler& handler, HWND host) {
        if (!runActionsUntil(ready)) return;
        SetEvent(holding);
        if (waitForAction()) then(handler, host);
    };
}

void StandinView::destroy() {
    // Cleared first, so no step can play while the window goes.
    handler = nullptr;
    DestroyWindow(messages);  // steps not played yet go with it
    delete this;
}

void StandinView::openUrl(const std::string&, ui::WindowHandler* pageHandler) {
    handler = pageHandler;
    if (opened) ++*opened;
    ++generation;  // as a new navigation drops the events of the page before it
    for (size_t index = 0; index < script.size(); ++index) PostMessageW(messages, kPlayStep, index, generation);
}

LRESULT CALLBACK StandinView::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<StandinView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // After a second open the generation is 2, and leftover messages carrying 1 are passed over.
    if (message == kPlayStep && self && self->handler && static_cast<LONG_PTR>(lParam) == self->generation) {
        const Step step = self->script[wParam];  // a step may end the view itself
        try {
            step(*self->handler, self->host.getHwnd());
        } catch (const std::exception& error) {
            QRT_LOG_CAUGHT(error);  // as the script bridge does for the page's calls
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace uitest
