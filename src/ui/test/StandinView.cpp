#include "StandinView.h"

#include "base/Logger.h"

namespace uitest {

namespace {

const wchar_t kClass[] = L"QrtStandinView";
const UINT kPlayStep = WM_APP + 7;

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
    SetWindowLongPtrW(messages, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void StandinView::destroy() {
    handler = nullptr;
    DestroyWindow(messages);  // steps not played yet go with it
    delete this;
}

void StandinView::openUrl(const std::string&, ui::WindowHandler* pageHandler) {
    handler = pageHandler;
    if (opened) ++*opened;
    for (size_t index = 0; index < script.size(); ++index) PostMessageW(messages, kPlayStep, index, 0);
}

LRESULT CALLBACK StandinView::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<StandinView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == kPlayStep && self && self->handler) {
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
