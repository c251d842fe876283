// ui::Dialog with a stand-in control that loads its page and delivers the page's events on the
// UI thread. Runs in a throw-away prefix: the "a" event opens a stand-in default browser.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>

#include "RecordingHandler.h"
#include "StandinView.h"
#include "base/Tstrings.h"
#include "registry/RegKey.h"
#include "system/WinAutoHandle.h"
#include "system/test/LogTail.h"
#include "system/test/Standins.h"
#include "ui/Dialog.h"

namespace {

using ::testing::HasSubstr;
using uitest::StandinView;

// The script goes into the view factory, and each view made from these settings gets its own copy
// and plays it from the first step at every open. Tests that need another time limit or factory
// change the returned settings before they construct the dialog. With `opened` left null, no opens
// are counted.
ui::UISettings settingsFor(std::vector<StandinView::Step> script, std::atomic<int>* opened = nullptr) {
    ui::UISettings settings;
    settings.locale = "pt_BR";
    settings.baseUrl = "res://C:%5Cq.exe/";
    settings.pageLoadTimeoutMs = 120000;  // the stand-in view loads at once; only a guard against a hang
    settings.viewFactory = StandinView::factory(std::move(script), opened);
    return settings;
}

// Closes the window as its caption button does.
StandinView::Step closeButton() {
    // SendMessageW returns after the window has handled the command, so the close is through
    // before the next step plays.
    return StandinView::inspect([](HWND host) { SendMessageW(host, WM_SYSCOMMAND, SC_CLOSE, 0); });
}

// Closing the window and the page's "cancel" share result 1, while "next" gives 2 and "back" gives
// 3. Each case builds its own dialog, so no answer carries over to the next one.
TEST(Dialog, AnswersOfThePageAndTheWindow) {
    struct Case {
        const char* what;
        StandinView::Step answer;
        int result;
    };
    // The extra argument of "back" must not change its result.
    const Case cases[] = {
        {"close button", closeButton(), 1},
        {"cancel", StandinView::event("cancel"), 1},
        {"next", StandinView::event("next"), 2},
        {"back", StandinView::event("back", {"ignored"}), 3},
    };
    for (const Case& c : cases) {
        // The "unknown" event comes before the real answer: it must neither end the dialog nor
        // keep the later answer from counting.
        ui::Dialog dialog("probe.html",
                          settingsFor({StandinView::complete(), StandinView::event("unknown"), c.answer}));
        EXPECT_EQ(dialog.show(), c.result) << c.what;
    }
}

// Neither dialog is shown here; the address and locale must be there from construction on.
TEST(Dialog, PageAddressAndLocaleComeFromTheSettings) {
    ui::Dialog dialog("probe.html", settingsFor({}));
    EXPECT_EQ(dialog.getPageUrl(), "res://C:%5Cq.exe/probe.html");
    EXPECT_EQ(dialog.getLocale(), "pt_BR");
    ui::UISettings plain;
    ui::Dialog defaultBase("x.html", plain);
    EXPECT_EQ(defaultBase.getPageUrl(), ui::UISettings::defaultBaseUrl() + "x.html");
    EXPECT_EQ(ui::UISettings::defaultBaseUrl().rfind("res://", 0), 0u);
}

TEST(Dialog, AnAnswerWhileThePageLoadsIsNotLost) {
    // The two steps are in reverse of the usual order: "next" arrives before the load completes.
    // show waits for the load first and must then still find the answer, or it would wait for one
    // that never comes again.
    ui::Dialog dialog("probe.html", settingsFor({StandinView::event("next"), StandinView::complete()}));
    EXPECT_EQ(dialog.show(), 2);
}

TEST(Dialog, OpenShowsTheWindowCentredOnceLoadedAndHideHidesIt) {
    ui::Dialog dialog("probe.html", settingsFor({StandinView::complete()}));
    // open returns after the load and does not wait for an answer, so the window can be looked at
    // from the test thread.
    dialog.open();
    // The lookup goes by window class alone, so another top-level window of that class, left open
    // elsewhere, could be found instead.
    HWND host = FindWindowW(L"KivFrmDialog", nullptr);
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(IsWindowVisible(host));
    RECT desktop = {}, own = {};
    GetWindowRect(GetDesktopWindow(), &desktop);
    GetWindowRect(host, &own);
    // Half of the spare width goes to the left: on a desktop 1920 wide, a window 480 wide starts
    // at (1920 - 480) / 2 = 720. The height below follows the same rule, with the whole desktop
    // rather than the area without the taskbar.
    EXPECT_EQ(own.left, desktop.left + ((desktop.right - desktop.left) - (own.right - own.left)) / 2);
    EXPECT_EQ(own.top, desktop.top + ((desktop.bottom - desktop.top) - (own.bottom - own.top)) / 2);
    dialog.hide();
    EXPECT_FALSE(IsWindowVisible(host));
}

TEST(Dialog, WindowPropertiesFromThePage) {
    // The inspect steps fill these locals on the UI thread. They are read after show has returned,
    // which takes the "next" at the end of the script, so the steps before it have run.
    std::wstring title;
    RECT sized = {}, zeroHigh = {};
    UINT greyed = 0, enabled = 0;
    LogTail log;
    // FALSE asks for the window's present system menu; TRUE would reset the menu to its default
    // and wipe out the state being checked.
    auto closeState = [](HWND host) { return GetMenuState(GetSystemMenu(host, FALSE), SC_CLOSE, MF_BYCOMMAND); };
    // Good and bad calls alternate on purpose of the checks below: names match whatever their
    // case, and a wrong number of values is logged and leaves the property as it was. None of the
    // bad calls may stop the script, since "next" has to arrive at the end.
    ui::Dialog dialog(
        "probe.html",
        settingsFor({StandinView::complete(),
                     StandinView::property("TITLE", {"Gr\xc3\xb6\xc3\x9f" "e \xe2\x9c\x93"}),
                     StandinView::property("title", {"a", "b"}),
                     StandinView::property("Size", {"480", "300"}),
                     StandinView::inspect([&](HWND host) { GetWindowRect(host, &sized); }),
                     StandinView::property("size", {"500", "abc"}),
                     StandinView::inspect([&](HWND host) { GetWindowRect(host, &zeroHigh); }),
                     StandinView::property("size", {"500"}),
                     StandinView::property("closeButton", {"0"}),
                     StandinView::inspect([&](HWND host) { greyed = closeState(host); }),
                     StandinView::property("CLOSEBUTTON", {"1"}),
                     StandinView::inspect([&](HWND host) {
                         // This look comes after the title call with two values, so it also shows
                         // that the refused call left the first title in place.
                         enabled = closeState(host);
                         wchar_t text[64] = {};
                         GetWindowTextW(host, text, 64);
                         title = text;
                     }),
                     StandinView::property("closeButton", {}),
                     StandinView::property("colour", {"red"}),
                     StandinView::event("next")}));
    EXPECT_EQ(dialog.show(), 2);
    // The page hands over UTF-8 bytes and the window holds UTF-16: the bytes c3 b6 become the
    // single character 00f6.
    EXPECT_EQ(title, L"Gr\u00f6\u00dfe \u2713");
    EXPECT_EQ(sized.right - sized.left, 480);
    EXPECT_EQ(sized.bottom - sized.top, 300);
    // "abc" counts as 0 and is not refused, so the size asked for is 500 x 0, as the log line
    // below says. The height is not compared, because Windows may keep a framed window taller than
    // that.
    EXPECT_EQ(zeroHigh.right - zeroHigh.left, 500);
    EXPECT_TRUE(greyed & MF_GRAYED);
    EXPECT_FALSE(enabled & MF_GRAYED);
    const std::string text = log.text();
    // The literal is split before the "e" because a hex escape takes in all hex digits that
    // follow: \x9fe would be read as one number. The log uses the name "Title" although the page
    // wrote "TITLE".
    EXPECT_THAT(text, HasSubstr("INFO: setWindowProp(Title): Gr\xc3\xb6\xc3\x9f" "e \xe2\x9c\x93"));
    EXPECT_THAT(text, HasSubstr("ERROR: setWindowProp(Title): requires 1 params"));
    EXPECT_THAT(text, HasSubstr("INFO: setWindowProp(Size): 500 x 0"));
    EXPECT_THAT(text, HasSubstr("ERROR: setWindowProp(Size): requires 2 params"));
    EXPECT_THAT(text, HasSubstr("INFO: setWindowProp(closeButton): 0"));
    EXPECT_THAT(text, HasSubstr("ERROR: setWindowProp(closeButton): requires 1 params"));
    EXPECT_THAT(text, HasSubstr("ERROR: setWindowProp: unexpected prop: 'colour'"));
    EXPECT_THAT(text, HasSubstr("(ui::Dialog::setWindowProp)"));
}

// Plays `step` only at the `number`th open of the page (from 1).
StandinView::Step atOpen(std::atomic<int>& opened, int number, StandinView::Step step) {
    return [&opened, number, step](ui::WindowHandler& handler, HWND host) {
        if (opened.load() == number) step(handler, host);
    };
}

// The page greys Close once; the next show reloads it into the same window, or into a new one
// when the first went away, and Close stays greyed either way.
TEST(Dialog, AGreyedCloseCommandSurvivesTheNextShow) {
    struct Case {
        const char* what;
        StandinView::Step firstAnswer;
        int firstResult;
    };
    // "back" leaves the window there for the next show, with result 3. Destroying it ends the
    // first show with 1 and makes the second one create a new window.
    const Case cases[] = {
        {"same window", StandinView::event("back"), 3},
        {"new window", StandinView::inspect([](HWND host) { DestroyWindow(host); }), 1},
    };
    for (const Case& c : cases) {
        UINT state = 0;
        HWND first = nullptr, second = nullptr;
        // Declared before the dialog so that it is destroyed after it; the steps and the view hold
        // references to it.
        std::atomic<int> opened{0};
        ui::Dialog dialog(
            "probe.html",
            settingsFor({StandinView::complete(),
                         atOpen(opened, 1, StandinView::property("closeButton", {"0"})),
                         atOpen(opened, 1, StandinView::inspect([&](HWND host) { first = host; })),
                         atOpen(opened, 1, c.firstAnswer),
                         atOpen(opened, 2, StandinView::inspect([&](HWND host) {
                             second = host;
                             state = GetMenuState(GetSystemMenu(host, FALSE), SC_CLOSE, MF_BYCOMMAND);
                         })),
                         atOpen(opened, 2, StandinView::event("back"))},
                        &opened));
        EXPECT_EQ(dialog.show(), c.firstResult) << c.what;
        EXPECT_EQ(dialog.show(), 3) << c.what;
        // Two opens prove that the second show loaded the page again and did not just uncover the
        // old one.
        EXPECT_EQ(opened.load(), 2) << c.what;
        // The label in the table decides which outcome is expected, so renaming "same window"
        // there changes this check. The std::string makes it compare text, not pointers.
        EXPECT_EQ(first == second, std::string(c.what) == "same window") << c.what;
        // GetMenuState gives -1 when the menu has no such item. That value has all bits set and
        // would pass the greyed test below, so it is ruled out first.
        EXPECT_NE(state, static_cast<UINT>(-1)) << c.what;
        EXPECT_TRUE(state & MF_GRAYED) << c.what;
    }
}

// A second show reloads the page and waits for that load as the first show did: a reload that
// fails or never completes ends show with its error, instead of a window that waits for ever.
TEST(Dialog, TheReloadOfASecondShowIsWaitedForAndItsFailureReported) {
    struct Case {
        const char* what;
        StandinView::Step reload;
        const char* error;  // null: the reload completes and the page answers
    };
    // In the two failing cases "back" still arrives after the reload step, but an answer does not
    // stand in for a load: show must throw and not return 3. The status does not fit a positive
    // int32_t, so the cast makes it -2146697211, and the message prints it as unsigned hex again.
    const Case cases[] = {
        {"completes", StandinView::complete(), nullptr},
        {"fails", StandinView::navigationError(static_cast<int32_t>(0x800C0005)), "failed to load: navigation error 0x800C0005"},
        {"never completes", StandinView::inspect([](HWND) {}), "did not load within 1000 ms"},
    };
    for (const Case& c : cases) {
        std::atomic<int> opened{0};
        // Starts as true so that the check at the end also fails when the inspect step never ran.
        bool visibleBeforeLoad = true;
        ui::UISettings settings =
            settingsFor({atOpen(opened, 1, StandinView::complete()), atOpen(opened, 1, StandinView::event("next")),
                         atOpen(opened, 2, StandinView::inspect([&](HWND host) { visibleBeforeLoad = IsWindowVisible(host); })),
                         atOpen(opened, 2, c.reload), atOpen(opened, 2, StandinView::event("back"))},
                        &opened);
        // The limit applies to both loads and appears in the expected message, so the two have to
        // change together. It is short because the last case waits it out in full.
        settings.pageLoadTimeoutMs = 1000;
        ui::Dialog dialog("probe.html", settings);
        EXPECT_EQ(dialog.show(), 2) << c.what;
        if (!c.error) {
            EXPECT_EQ(dialog.show(), 3) << c.what;
        } else {
            try {
                dialog.show();
                // ADD_FAILURE records the failure and goes on, where FAIL would leave the test and
                // skip the remaining cases.
                ADD_FAILURE() << c.what << ": show returned";
            } catch (const std::runtime_error& error) {
                EXPECT_THAT(error.what(), HasSubstr(c.error)) << c.what;
            }
        }
        EXPECT_FALSE(visibleBeforeLoad) << c.what;  // the window shows a page only once it has loaded
    }
}

// A derived dialog that reads its own member in a page event.
class MemberReadingDialog : public ui::Dialog {
public:
    // The counters belong to the test and must outlive the dialog, since events can still raise
    // them while it is being destroyed.
    MemberReadingDialog(const ui::UISettings& settings, std::atomic<int>& wholeReads, std::atomic<int>& brokenReads)
        : Dialog("probe.html", settings), wholeReads(wholeReads), brokenReads(brokenReads) {}
    // detach has to come first, while the derived part still exists: an event that runs during it
    // finds `member` alive. Once this destructor is over, a virtual call would reach the base
    // version, and the members would be gone.
    ~MemberReadingDialog() override {
        detach();
        member.alive = false;
    }

    void onEvent(const std::string& name, const std::vector<std::string>& arguments) override {
        // The choice of counter records whether the member was still alive at the moment of the
        // event.
        if (name == "read") ++(member.alive ? wholeReads : brokenReads);
        Dialog::onEvent(name, arguments);
    }

private:
    struct Member {
        // Atomic because the event reads it on the UI thread while the destructor clears it on the
        // thread that deletes the dialog.
        std::atomic<bool> alive{true};
        ~Member() { alive = false; }
    };
    std::atomic<int>& wholeReads;
    std::atomic<int>& brokenReads;
    Member member;
};

// An event queued behind the answer runs while the dialog is being destroyed: it runs before the
// window goes and finds the dialog whole; no event comes after.
TEST(Dialog, AnEventQueuedBehindTheAnswerFindsTheDerivedDialogWhole) {
    // Both events are manual-reset and start unset, so a wait that succeeds does not clear them.
    AutoHandleT ready(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    AutoHandleT holding(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    std::atomic<int> wholeReads{0}, brokenReads{0}, lateReads{0};
    bool windowThere = false;
    // The first two steps end show. The third then occupies the UI thread until the destructor's
    // action is waiting, and plays the "read" event ahead of it. The fourth stays in the queue
    // behind the third and must be dropped with the window.
    auto dialog = std::make_unique<MemberReadingDialog>(
        settingsFor({StandinView::complete(), StandinView::event("next"),
                     StandinView::holdNextAction(ready.get(), holding.get(),
                                                 [&](ui::WindowHandler& handler, HWND host) {
                                                     windowThere = IsWindow(host) != FALSE;
                                                     handler.onEvent("read", {});
                                                 }),
                     [&](ui::WindowHandler&, HWND) { ++lateReads; }}),
        wholeReads, brokenReads);
    EXPECT_EQ(dialog->show(), 2);
    // Set after show has returned, so that whatever actions show sends are let through and not
    // taken for the one to hold.
    SetEvent(ready.get());
    // Waiting for `holding` makes sure the next action sent is the one from the destructor. The
    // limit is longer than the guard time within the step, so a step that gives up shows as a
    // failure here and not as a hang.
    ASSERT_EQ(WaitForSingleObject(holding.get(), 120000), WAIT_OBJECT_0);
    dialog.reset();
    EXPECT_TRUE(windowThere);  // the held action had not run yet
    EXPECT_EQ(wholeReads.load(), 1);
    EXPECT_EQ(brokenReads.load(), 0);
    EXPECT_EQ(lateReads.load(), 0);  // the step after it went with the window
}

// The page lock is free whenever the dialog calls into the UI thread: the load, error and unload
// handlers that run there while the window hides take it.
ui::Dialog* hidingDialog = nullptr;
// These are globals because a window procedure is a plain function and cannot capture anything
// from the test.
std::atomic<int> handledWhileHiding{0};
WNDPROC frameProcedure = nullptr;

// WM_SHOWWINDOW with a zero wParam says the window is about to be hidden. The three handlers run
// right there on the window's thread, so a caller that held the page lock while hiding would wait
// for this thread as this thread waits for the lock. With `hidingDialog` null, messages just pass
// through.
LRESULT CALLBACK handlersOnHide(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SHOWWINDOW && !wParam && hidingDialog) {
        hidingDialog->onLoadComplete();
        hidingDialog->onNavigateError(static_cast<int32_t>(0x800C0005));
        hidingDialog->onUnload();
        ++handledWhileHiding;
    }
    return CallWindowProcW(frameProcedure, window, message, wParam, lParam);
}

TEST(Dialog, HandlersThatTakeThePageLockRunWhileTheWindowHides) {
    ui::Dialog dialog(
        "probe.html",
        settingsFor({StandinView::complete(), StandinView::inspect([](HWND host) {
                         // The step runs on the UI thread, so the old procedure is stored before
                         // that thread dispatches another message to the new one.
                         frameProcedure = reinterpret_cast<WNDPROC>(
                             SetWindowLongPtrW(host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(handlersOnHide)));
                     }),
                     StandinView::event("next")}));
    hidingDialog = &dialog;
    // show runs on another thread so that this one can notice a deadlock and end the test.
    auto answer = std::async(std::launch::async, [&] { return dialog.show(); });
    if (answer.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ADD_FAILURE() << "show did not return: the hide waits for a UI thread that waits for the page lock";
        fflush(stdout);
        // A blocked show cannot be unwound: the destructor of a future from std::async waits for
        // its task, so returning from the test would hang too. TerminateProcess does not flush the
        // C streams, hence the fflush before it.
        TerminateProcess(GetCurrentProcess(), 1);
    }
    // The load, error and unload calls made during the hide must not replace the answer already
    // given.
    EXPECT_EQ(answer.get(), 2);
    EXPECT_EQ(handledWhileHiding.load(), 1);
    // Cleared before the dialog is destroyed at the end of the scope, so the hook cannot call into
    // it by then.
    hidingDialog = nullptr;
}

// A derived onLoadComplete that fails half-way (a script call threw) leaves the page loaded: the
// window shows and the answer comes, with the failure in the log.
class FailingFillDialog : public ui::Dialog {
public:
    explicit FailingFillDialog(const ui::UISettings& settings) : Dialog("probe.html", settings) {}
    // Detaches here for the same reason as MemberReadingDialog: events must stop while the derived
    // object is still whole.
    ~FailingFillDialog() override { detach(); }
    void onLoadComplete() override {
        throw std::runtime_error("JScript execution error");
        Dialog::onLoadComplete();
    }
};

TEST(Dialog, TheBaseLoadCompleteRunsWhenTheDerivedOneThrows) {
    LogTail log;
    FailingFillDialog dialog(settingsFor({StandinView::complete(), StandinView::event("next")}));
    EXPECT_EQ(dialog.show(), 2);  // not "did not load within"
    const std::string text = log.text();
    EXPECT_THAT(text, HasSubstr("JScript execution error"));
    EXPECT_THAT(text, HasSubstr("ui::Dialog::PageEvents::onLoadComplete"));
    EXPECT_THAT(text, HasSubstr("Dialog::onLoadComplete())"));
}

TEST(Dialog, ALinkOpensTheDefaultBrowserAndTheDialogStays) {
    // The registry entries send .html to a class whose open command starts this copy, with the
    // address in place of %1. The path is quoted so that spaces in it do not split the command.
    StandinCopy firefox("firefox");
    RegKey::open(RegKey::hklm(), "Software\\Classes\\.html", RegKey::kWrite).setString("", "QrtStandinHtml");
    RegKey::open(RegKey::hklm(), "Software\\Classes\\QrtStandinHtml\\shell\\open\\command", RegKey::kWrite)
        .setString("", "\"" + firefox.path() + "\" \"%1\"");
    LogTail log;
    // The first link carries an address; the second has none, which must end as a log entry and
    // not as the end of the dialog.
    ui::Dialog dialog("probe.html",
                      settingsFor({StandinView::complete(), StandinView::event("a", {"https://www.quor.example/x?y=1"}),
                                   StandinView::event("a"), StandinView::event("next")}));
    EXPECT_EQ(dialog.show(), 2);  // neither link ended the dialog
    EXPECT_THAT(firefox.waitForCalls(), HasSubstr("https://www.quor.example/x?y=1"));
    EXPECT_THAT(log.text(), HasSubstr("no parameter at the given position"));
}

TEST(Dialog, APageThatFailsOrNeverLoadsEndsShowWithAnError) {
    {
        ui::Dialog failing("probe.html", settingsFor({StandinView::navigationError(static_cast<int32_t>(0x800C0010))}));
        try {
            failing.show();
            FAIL() << "no error for a failed page";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr("failed to load: navigation error 0x800C0010"));
        }
    }
    // With an empty script nothing reports a load, so open can end through its time limit alone.
    ui::UISettings silent = settingsFor({});
    silent.pageLoadTimeoutMs = 300;
    ui::Dialog never("probe.html", silent);
    const DWORD started = GetTickCount();
    EXPECT_THROW(never.open(), std::runtime_error);
    // The bound lies below the 300 ms limit because GetTickCount moves in steps of some 10 to 16
    // ms and can make the wait look shorter. The unsigned difference stays right when the counter
    // wraps.
    EXPECT_GE(GetTickCount() - started, 250u);
    EXPECT_LT(GetTickCount() - started, 60000u);  // its own limit, not the default one
}

TEST(Dialog, AWindowWhoseControlCannotBeMadeFailsShow) {
    LogTail log;
    ui::UISettings settings = settingsFor({});
    // The return type is spelled out because a body that just throws would make the lambda return
    // void.
    settings.viewFactory = [](ui::BrowserWindow&) -> ui::PageView* { throw std::runtime_error("no control here"); };
    ui::Dialog dialog("probe.html", settings);
    try {
        dialog.show();
        FAIL() << "show went on without a window";
    } catch (const std::runtime_error& error) {
        // The caller gets the general error; the cause, "no control here", is found in the log.
        EXPECT_THAT(error.what(), HasSubstr("action failed"));
    }
    const std::string text = log.text();
    EXPECT_THAT(text, HasSubstr("no control here"));
    EXPECT_THAT(text, HasSubstr("WARNING: Action thrown an exception: "));
    EXPECT_THAT(text, HasSubstr("CreateWindow failed"));
}

// The same kind of error ends show when it comes before the load, but a loaded page keeps its
// window and can still answer.
TEST(Dialog, ANavigationErrorAfterTheLoadDoesNotEndTheDialog) {
    ui::Dialog dialog("probe.html", settingsFor({StandinView::complete(),
                                                 StandinView::navigationError(static_cast<int32_t>(0x800C0005)),
                                                 StandinView::event("next")}));
    EXPECT_EQ(dialog.show(), 2);
}

TEST(Dialog, AWindowThatGoesAwayUnaskedEndsShowAsClosed) {
    // The window is destroyed without a close command or an event from the page; show must notice
    // and return the same 1 as for the close button.
    ui::Dialog dialog("probe.html",
                      settingsFor({StandinView::complete(), StandinView::inspect([](HWND host) { DestroyWindow(host); })}));
    EXPECT_EQ(dialog.show(), 1);
}

TEST(Dialog, GetParamNamesTheMissingPosition) {
    const std::vector<std::string> arguments{"x"};
    EXPECT_EQ(ui::Dialog::getParam(0, arguments), "x");
    try {
        // Positions count from 0, so with one argument position 1 is the first that is missing.
        ui::Dialog::getParam(1, arguments);
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("no parameter at the given position"));
    }
}

}  // namespace
