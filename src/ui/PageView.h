#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "system/ComVariant.h"

namespace ui {

class BrowserWindow;
class WindowHandler;

// What a browser window needs of the control that shows its page: the system's WebBrowser
// control (BrowserControl) in the product, a stand-in where a test needs pages that load.
// Every operation but execJScript runs on the UI thread.
class PageView {
public:
    // Detaches the view from its window and handler and gives back the creator's reference.
    virtual void destroy() = 0;
    virtual void setRect(const RECT& rect) = 0;
    virtual void setFocus() = 0;
    // Starts opening `url`; `handler` hears of the page from now on. Throws when it cannot start.
    virtual void openUrl(const std::string& url, WindowHandler* handler) = 0;
    // The value of the script's last expression; callable from any thread.
    virtual ComVariant execJScript(const std::string& script) = 0;
    // Whether the view consumed the keyboard or mouse message.
    virtual bool translateAccelerator(MSG* message) = 0;
    virtual WindowHandler* getHandler() const = 0;

protected:
    ~PageView() = default;
};

// Makes the view over the whole client area of `host` (whose window exists); throws on failure.
using PageViewFactory = std::function<PageView*(BrowserWindow& host)>;

}  // namespace ui
