#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "PageView.h"
#include "UIThread.h"

namespace ui {

class WindowHandler;

// The top-level window ("KivFrmDialog") that shows one page in its control. The window and the
// control live on the UI thread and are touched only there: the calls below that other threads
// make hand their work to it and wait.
class BrowserWindow {
public:
    // `factory` makes the control when the window is created; empty means the system's
    // WebBrowser control.
    explicit BrowserWindow(PageViewFactory factory = PageViewFactory());
    ~BrowserWindow();
    BrowserWindow(const BrowserWindow&) = delete;
    BrowserWindow& operator=(const BrowserWindow&) = delete;

    // On the UI thread: registers the class and creates the hidden window with its control.
    void create();
    // Creates the window if needed and starts opening `url` with `handler`; returns once the
    // navigation has started. `beforeOpen`, when given, runs on the UI thread once the window
    // exists and before the page is asked for: an event of the page comes after it.
    void load(const std::string& url, WindowHandler* handler, const std::function<void()>& beforeOpen = {});
    // Hides and destroys the window and its control on the UI thread; a later load makes them anew.
    void destroy();
    void destroyControl();

    // Runs script in the page, from any thread; throws std::logic_error "browser control does not
    // exist" without one.
    ComVariant execJScript(const std::string& script);
    // Shows or hides the window, if it exists; from any thread.
    void setVisible(bool visible);
    // Centres the window over its owner, or the desktop.
    void centerWindow();
    // Enables the system menu's Close command when bit 0 of `flags` is set, greys it otherwise.
    void enableCloseButton(uint32_t flags);

    // The outer size of a window of this kind with the given client size.
    static SIZE clientSize2windowSize(SIZE client);
    // Dialog units to pixels with the given dialog base units.
    static SIZE dialogUnitsToPixels(SIZE units, LONG baseX, LONG baseY);

    HWND getHwnd() const { return hwnd; }
    // On the UI thread only: the UI thread destroys the control.
    PageView* getControl() const { return control; }
    UIThread& getThread() { return thread; }

private:
    static LRESULT CALLBACK staticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT wndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void createControl();
    bool onUIThread() const;

    std::atomic<HWND> hwnd{nullptr};  // set on the UI thread, read by the dialog's thread too
    PageView* control = nullptr;      // UI thread only
    PageViewFactory factory;
    bool destroying = false;  // the window goes by `destroy`, not by its thread ending
    UIThread thread;
};

}  // namespace ui
