#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BrowserWindow.h"
#include "UISettings.h"
#include "WindowHandler.h"
#include "ipc/Conditional.h"

namespace ui {

// The base of every HTML dialog: a page from the program's resources in a BrowserWindow on the
// UI thread, while the calling thread waits for the user's answer. The page answers with events
// ("next", "back", "cancel", "a" for its links) and sets window properties through its script.
//
// The page's events run the dialog's handlers on the UI thread at any time, also while the
// dialog is being destroyed: a derived dialog calls detach() first in its own destructor, so
// that no event reaches it once its members start to go.
class Dialog : public WindowHandler {
public:
    enum Result { kClosed = 1, kNext = 2, kBack = 3 };

    // `page` is the page's resource file name (for example "quorscrub.html").
    explicit Dialog(const std::string& page, const UISettings& settings = UISettings::processWide());
    ~Dialog() override;
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Shows the page and returns the answer. Throws when the page cannot be opened, fails to
    // load or does not load within the settings' time. Never call it on the UI thread.
    int show();
    // The first half of show: opens the page (again, when it is open), waits until it has
    // loaded and shows the window; throws as show does.
    void open();
    // Hides the window, if it exists.
    void hide();
    // Ends the current (or the next) wait of show with `code`.
    void setResult(int code);
    // Destroys the window on the UI thread, after any handler running there; no event reaches
    // the dialog afterwards. A later open makes the window again.
    void detach();
    // The argument at `index`; throws std::runtime_error "no parameter at the given position".
    static const std::string& getParam(size_t index, const std::vector<std::string>& arguments);

    std::string getLocale() override;
    void onClose() override;
    // A derived dialog that fills its page here calls this one last; it runs in any case, also
    // when the derived part throws, so that the page counts as loaded, unless the derived part
    // called failLoad.
    void onLoadComplete() override;
    void onNavigateError(int32_t status) override;
    void onEvent(const std::string& name, const std::vector<std::string>& arguments) override;
    void setWindowProp(const std::string& name, const std::vector<std::string>& values) override;
    // The page has gone; for derived dialogs, the engine itself never calls it.
    virtual void onUnload();

    const std::string& getPageUrl() const { return pageUrl; }

protected:
    BrowserWindow& getWindow() { return *window; }
    // For a derived onLoadComplete whose page did not fill whole, in place of the base part:
    // the page counts as failed, so the window is not shown and show throws with `reason`.
    void failLoad(const std::string& reason);

private:
    enum PageState { kNotLoaded = 0, kLoading = 1, kLoaded = 2, kFailed = 3 };

    // What the window is given as its handler: passes every event on to the dialog, and
    // makes sure the base part of onLoadComplete runs.
    class PageEvents : public WindowHandler {
    public:
        explicit PageEvents(Dialog& owner) : owner(owner) {}
        std::string getLocale() override { return owner.getLocale(); }
        void onClose() override { owner.onClose(); }
        void onLoadComplete() override;
        void onNavigateError(int32_t status) override { owner.onNavigateError(status); }
        void onEvent(const std::string& name, const std::vector<std::string>& arguments) override {
            owner.onEvent(name, arguments);
        }
        void setWindowProp(const std::string& name, const std::vector<std::string>& values) override {
            owner.setWindowProp(name, values);
        }

    private:
        Dialog& owner;
    };

    void beginLoad();
    void waitForPage();

    std::string pageUrl;
    std::string locale;
    unsigned long loadTimeoutMs;

    ipc::Conditional resultSignal;
    int32_t result = 0;
    bool answered = false;  // under resultSignal: setResult came since show began

    ipc::Conditional pageSignal;  // never held across a call into the UI thread
    int32_t pageState = kNotLoaded;
    int32_t navigationStatus = 0;
    std::string loadFailure;  // under pageSignal: why a page that loaded failed to fill
    uint32_t windowFlags = 1;  // under pageSignal: set by the page, applied at every load

    bool loadCompleteHandled = false;  // UI thread only: the base part ran, or failLoad did
    PageEvents events{*this};

    // Last, so that it goes first; ~Dialog detaches before any of the members above go.
    std::unique_ptr<BrowserWindow> window;
};

}  // namespace ui
