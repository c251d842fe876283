#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ui {

// What a browser window tells its owner: the page's progress, its events and the window
// properties it asks for. Called on the UI thread; every operation does nothing by default.
// Names and arguments are UTF-8 texts.
class WindowHandler {
public:
    virtual ~WindowHandler() = default;
    // The locale name for the page; by default the process-wide one.
    virtual std::string getLocale();
    // The window's close button, or a "cancel" event.
    virtual void onClose() {}
    // The page's document has completed loading.
    virtual void onLoadComplete() {}
    // A navigation failed with `status` (the browser's status code).
    virtual void onNavigateError(int32_t status) { (void)status; }
    virtual void onEvent(const std::string& name, const std::vector<std::string>& arguments) {
        (void)name;
        (void)arguments;
    }
    virtual void setWindowProp(const std::string& name, const std::vector<std::string>& values) {
        (void)name;
        (void)values;
    }
};

}  // namespace ui
