/*
 * Creates, runs and destroys the native window around a page control. load creates the window on
 * the UI thread if there is none, and the WM_CREATE message makes the control, so both exist once
 * CreateWindowExW has succeeded. Messages reach the object through the pointer kept in the
 * window's user data, which is set at WM_CREATE and cleared at WM_DESTROY. The control and the
 * destroying flag are used on the UI thread, while hwnd is atomic because other threads test it
 * before handing over work.
 */
#include "BrowserWindow.h"

#include <stdexcept>

#include "BrowserControl.h"
#include "WindowHandler.h"
#include "base/Logger.h"
#include "base/SystemErrorText.h"
#include "base/VekError.h"

namespace ui {

namespace {

const wchar_t kWindowClass[] = L"KivFrmDialog";
// There is no sizing border or maximize box here. clientSize2windowSize and create must use the
// same styles, or the computed outer size will not fit the window.
const DWORD kStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
const DWORD kExStyle = WS_EX_APPWINDOW | WS_EX_DLGMODALFRAME;
const SIZE kClientDialogUnits = {250, 177};

// Does nothing when the class is already registered, so each create may call it. A failure is only
// logged here; CreateWindowExW then fails too, and create throws.
void registerWindowClass(WNDPROC procedure) {
    const HINSTANCE module = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing = {};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(module, kWindowClass, &existing)) return;
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = module;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClass;
    if (!RegisterClassExW(&windowClass))
        QRT_LOG_ERROR("RegisterClass" << " failed with " << systemMessageText(GetLastError()));
}

}  // namespace

BrowserWindow::BrowserWindow(PageViewFactory factory) : factory(std::move(factory)) {}

BrowserWindow::~BrowserWindow() {
    try {
        // An exception leaving a destructor would end the program, so a failed destroy is only
        // logged.
        if (hwnd) destroy();
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
}

SIZE BrowserWindow::dialogUnitsToPixels(SIZE units, LONG baseX, LONG baseY) {
    // A horizontal unit is a quarter of the base width, a vertical one an eighth of the base
    // height: with base units 8 and 16, 250 x 177 units become 500 x 354 pixels.
    return SIZE{MulDiv(units.cx, baseX, 4), MulDiv(units.cy, baseY, 8)};
}

SIZE BrowserWindow::clientSize2windowSize(SIZE client) {
    RECT rect = {0, 0, client.cx, client.cy};
    if (!AdjustWindowRectEx(&rect, kStyle, FALSE, kExStyle)) {
        QRT_LOG_ERROR("AdjustWindowRectEx" << " failed with " << systemMessageText(GetLastError()));
        QRT_THROW(std::runtime_error("AdjustWindowRectEx error"));
    }
    // The call moves left and top below zero to make room for the frame, so the size is the
    // difference and not right and bottom alone.
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

void BrowserWindow::create() {
    registerWindowClass(staticWndProc);
    const LONG base = GetDialogBaseUnits();
    const SIZE size = clientSize2windowSize(dialogUnitsToPixels(kClientDialogUnits, LOWORD(base), HIWORD(base)));
    // Reset for the new window, or its unexpected end would pass for a destroy and the handler
    // would not hear of it.
    destroying = false;
    // The last argument brings this object to staticWndProc, which stores hwnd during WM_CREATE;
    // that is why the returned handle is only tested.
    if (!CreateWindowExW(kExStyle, kWindowClass, L"", kStyle, 100, 100, size.cx, size.cy, nullptr, nullptr,
                         GetModuleHandleW(nullptr), this)) {
        QRT_LOG_ERROR("CreateWindow" << " failed with " << systemMessageText(GetLastError()));
        QRT_THROW(std::runtime_error("CreateWindow failed"));
    }
}

void BrowserWindow::load(const std::string& url, WindowHandler* handler, const std::function<void()>& beforeOpen) {
    thread.execute([this, &url, handler, &beforeOpen] {
        if (!hwnd) create();
        if (!control) QRT_THROW(std::logic_error("browser control does not exist"));
        if (beforeOpen) beforeOpen();
        control->openUrl(url, handler);
    });
}

void BrowserWindow::destroy() {
    QRT_LOG_TRACE(">>BrowserWindow::destroy");
    if (hwnd) {
        QRT_LOG_TRACE("  == BrowserWindow::destroy: hWnd != NULL => destroy");
        thread.execute([this] {
            // Tested again on the UI thread, since the window may have gone between the first test
            // and this action.
            if (!hwnd) return;
            // Must be set before DestroyWindow, whose WM_DESTROY would otherwise report the end to
            // the handler as a close.
            destroying = true;
            const HWND window = hwnd;
            ShowWindow(window, SW_HIDE);
            destroyControl();
            DestroyWindow(window);
            hwnd = nullptr;
        });
    }
    QRT_LOG_TRACE("<<BrowserWindow::destroy");
}

void BrowserWindow::destroyControl() {
    QRT_LOG_TRACE(">>BrowserWindow::destroyControl");
    if (control) {
        QRT_LOG_TRACE("  == BrowserWindow::destroyControl: browserControl != NULL");
        PageView* doomed = control;
        // Cleared before the control is destroyed, so a message handled meanwhile finds no control
        // and a nested call does not destroy it twice.
        control = nullptr;
        QRT_LOG_TRACE("  == BrowserWindow::destroyControl: >>browserControl->destroy");
        doomed->destroy();
        QRT_LOG_TRACE("  == BrowserWindow::destroyControl: <<browserControl->destroy");
    }
    QRT_LOG_TRACE("<<BrowserWindow::destroyControl");
}

bool BrowserWindow::onUIThread() const { return UIThread::currentThreadId() == GetCurrentThreadId(); }

// From another thread the control is reached only inside an action: the UI thread may destroy it
// at any moment between two of its messages, never during one.
ComVariant BrowserWindow::execJScript(const std::string& script) {
    if (onUIThread()) {
        if (!control) QRT_THROW(std::logic_error("browser control does not exist"));
        return control->execJScript(script);
    }
    if (!hwnd) QRT_THROW(std::logic_error("browser control does not exist"));
    ComVariant result;
    // Carries the control's absence out of the action, so that the exception is thrown on the
    // calling thread.
    bool exists = false;
    thread.execute([&] {
        exists = control != nullptr;
        if (exists) result = control->execJScript(script);
    });
    if (!exists) QRT_THROW(std::logic_error("browser control does not exist"));
    return result;
}

// A thread that is not the window's own would wait for the UI thread inside ShowWindow anyway;
// as an action it cannot meet a window that the UI thread is destroying.
void BrowserWindow::setVisible(bool visible) {
    if (!hwnd) return;
    thread.execute([this, visible] {
        if (const HWND window = hwnd) ShowWindow(window, visible ? SW_SHOW : SW_HIDE);
    });
}

void BrowserWindow::centerWindow() {
    const HWND window = hwnd;
    if (!window) return;
    HWND parent = GetParent(window);
    if (!parent) parent = GetDesktopWindow();
    RECT outer = {}, own = {};
    GetWindowRect(parent, &outer);
    GetWindowRect(window, &own);
    // Half of the spare width goes to the left: a 500 pixel window over a 1920 pixel desktop
    // starting at 0 gets x = 710.
    const LONG x = outer.left + ((outer.right - outer.left) - (own.right - own.left)) / 2;
    const LONG y = outer.top + ((outer.bottom - outer.top) - (own.bottom - own.top)) / 2;
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void BrowserWindow::enableCloseButton(uint32_t flags) {
    const HWND window = hwnd;
    if (!window) return;
    // FALSE asks for the window's own copy of the menu, which can be changed; TRUE would reset it
    // to the default.
    HMENU menu = GetSystemMenu(window, FALSE);
    if (menu) EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | ((flags & 1) ? MF_ENABLED : MF_GRAYED));
}

void BrowserWindow::createControl() {
    control = factory ? factory(*this) : BrowserControl::create(*this);
}

LRESULT CALLBACK BrowserWindow::staticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        if (message == WM_CREATE) {
            const CREATESTRUCTW* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            BrowserWindow* self = static_cast<BrowserWindow*>(create->lpCreateParams);
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
            self->hwnd = window;
        }
        BrowserWindow* self = reinterpret_cast<BrowserWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        // Messages that come before WM_CREATE or after WM_DESTROY find no object and get the
        // default handling.
        if (!self) return DefWindowProcW(window, message, wParam, lParam);
        return self->wndProc(window, message, wParam, lParam);
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
    return 0;
}

LRESULT BrowserWindow::wndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            try {
                createControl();
            } catch (const std::exception& error) {
                QRT_LOG_CAUGHT(error);
                // Detaches the object before -1 makes CreateWindowExW fail, so the messages of the
                // window's removal no longer reach it.
                SetWindowLongPtrW(window, GWLP_USERDATA, 0);
                hwnd = nullptr;
                return -1;
            }
            return 0;
        case WM_DESTROY: {
            // Destroyed without `destroy` (its thread ended): the owner must not wait for an answer.
            WindowHandler* handler = control ? control->getHandler() : nullptr;
            const bool unexpected = !destroying;
            destroyControl();
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            hwnd = nullptr;
            if (unexpected && handler) handler->onClose();
            return 0;
        }
        case WM_SIZE:
            // Minimizing is skipped, so the control keeps its last size. The low word of lParam is
            // the client width, the high word its height.
            if (wParam == SIZE_RESTORED && control) control->setRect(RECT{0, 0, LOWORD(lParam), HIWORD(lParam)});
            return 0;
        case WM_SETFOCUS:
            if (control) control->setFocus();
            return 0;
        case WM_CLOSE:
            // Closing only informs the handler; the window stays, because the message is not
            // passed to DefWindowProcW, which would destroy it.
            if (control && control->getHandler()) control->getHandler()->onClose();
            return 0;
        case WM_ENGINE_ACCELERATOR:
            // lParam points to the sender's MSG, which must stay valid until the answer; 1 means
            // the control used the key.
            if (control && control->translateAccelerator(reinterpret_cast<MSG*>(lParam))) return 1;
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace ui
