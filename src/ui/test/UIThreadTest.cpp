#include <windows.h>

#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <atomic>
#include <memory>
#include <stdexcept>

#include "RecordingHandler.h"
#include "StandinView.h"
#include "system/WinAutoHandle.h"
#include "system/test/LogTail.h"
#include "ui/BrowserWindow.h"
#include "ui/UIThread.h"

namespace {

// The id of the thread that runs an action, and a handle that stays valid after it ends.
DWORD runningThreadOf(ui::UIThread& thread) {
    DWORD id = 0;
    thread.execute([&] { id = GetCurrentThreadId(); });
    return id;
}

bool hasEnded(DWORD threadId, AutoHandleT& handle) {
    return WaitForSingleObject(handle.get(), 120000) == WAIT_OBJECT_0 && threadId != 0;  // a hang guard
}

TEST(UIThread, StartsOnFirstUseIsSharedAndEndsWithTheLastReference) {
    EXPECT_EQ(ui::UIThread::currentThreadId(), 0u);
    auto first = std::make_unique<ui::UIThread>();
    EXPECT_EQ(ui::UIThread::currentThreadId(), 0u);  // nothing runs before the first action
    const DWORD uiThread = runningThreadOf(*first);
    EXPECT_NE(uiThread, GetCurrentThreadId());
    AutoHandleT handle(OpenThread(SYNCHRONIZE, FALSE, uiThread));
    ASSERT_TRUE(handle);

    auto second = std::make_unique<ui::UIThread>();
    EXPECT_EQ(runningThreadOf(*second), uiThread);
    first.reset();
    EXPECT_EQ(runningThreadOf(*second), uiThread);
    EXPECT_EQ(WaitForSingleObject(handle.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    second.reset();
    EXPECT_TRUE(hasEnded(uiThread, handle));
    EXPECT_EQ(ui::UIThread::currentThreadId(), 0u);

    ui::UIThread third;
    const DWORD next = runningThreadOf(third);
    EXPECT_NE(next, 0u);
    EXPECT_EQ(ui::UIThread::currentThreadId(), next);
}

TEST(UIThread, TwoWindowsShareTheThreadUntilBothAreGone) {
    auto one = std::make_unique<ui::BrowserWindow>();
    auto two = std::make_unique<ui::BrowserWindow>();
    const DWORD uiThread = runningThreadOf(one->getThread());
    EXPECT_EQ(runningThreadOf(two->getThread()), uiThread);
    AutoHandleT handle(OpenThread(SYNCHRONIZE, FALSE, uiThread));
    one.reset();
    EXPECT_EQ(WaitForSingleObject(handle.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    two.reset();
    EXPECT_TRUE(hasEnded(uiThread, handle));
}

TEST(UIThread, NullAndFailingActionsGiveTheirErrors) {
    ui::UIThread thread;
    try {
        thread.execute(static_cast<ipc::Runnable*>(nullptr));
        FAIL() << "no error for a null action";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("NULL action"), std::string::npos);
    }
    EXPECT_EQ(ui::UIThread::currentThreadId(), 0u);  // a null action does not start the thread
    try {
        thread.execute([] { throw std::runtime_error("broken"); });
        FAIL() << "no error for a failing action";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("action failed"), std::string::npos);
    }
    bool ran = false;
    thread.execute([&] { ran = true; });  // the thread survives a failing action
    EXPECT_TRUE(ran);
}

// A class of the control window's name registered first, whose windows fail to be made: the UI
// thread cannot start. It keeps the id of the thread that tried, and a handle to it.
struct FailingControlWindowClass {
    FailingControlWindowClass() {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = "ControlWindow";
        UnregisterClassA("ControlWindow", GetModuleHandleW(nullptr));  // the engine's, from an earlier start
        registered = RegisterClassA(&windowClass) != 0;
    }
    ~FailingControlWindowClass() { remove(); }
    void remove() {
        if (registered) UnregisterClassA("ControlWindow", GetModuleHandleW(nullptr));
        registered = false;
    }
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_CREATE) {
            triedOn = GetCurrentThreadId();
            tried.reset(OpenThread(SYNCHRONIZE, FALSE, triedOn));
            return -1;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    bool registered = false;
    static DWORD triedOn;
    static AutoHandleT tried;
};
DWORD FailingControlWindowClass::triedOn = 0;
AutoHandleT FailingControlWindowClass::tried;

void expectStartFailure(ui::UIThread& thread) {
    try {
        thread.execute([] {});
        FAIL() << "an action ran without a control window";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("UI thread failire"));
    }
}

// The thread that could not make its window is joined before the next start on the same
// instance, and before the instance goes.
TEST(UIThread, AControlWindowThatCannotBeMadeFailsTheCallAndItsThreadIsJoined) {
    ASSERT_EQ(ui::UIThread::currentThreadId(), 0u);  // no instance that registered the class itself
    {
        LogTail log;
        FailingControlWindowClass failing;
        ASSERT_TRUE(failing.registered);
        ui::UIThread thread;
        expectStartFailure(thread);
        const DWORD failedThread = FailingControlWindowClass::triedOn;
        ASSERT_NE(failedThread, 0u);
        EXPECT_THAT(log.text(), ::testing::HasSubstr("UIThread exception: "));
        failing.remove();
        bool failedHadEnded = false;
        DWORD ranOn = 0;
        thread.execute([&] {
            failedHadEnded = WaitForSingleObject(FailingControlWindowClass::tried.get(), 0) == WAIT_OBJECT_0;
            ranOn = GetCurrentThreadId();
        });
        EXPECT_TRUE(failedHadEnded);
        EXPECT_NE(ranOn, failedThread);
    }
    {
        FailingControlWindowClass failing;
        ASSERT_TRUE(failing.registered);
        {
            ui::UIThread thread;
            expectStartFailure(thread);
        }
        ASSERT_TRUE(FailingControlWindowClass::tried);
        EXPECT_EQ(WaitForSingleObject(FailingControlWindowClass::tried.get(), 0), static_cast<DWORD>(WAIT_OBJECT_0));
    }
    FailingControlWindowClass::tried.reset();
}

// Holds the UI thread on its way out (its window closes after a stray quit) until the log shows
// that someone joins it, or until `released`: a thread that no one joins is still held when its
// caller goes on.
class HoldingHandler : public ui::WindowHandler {
public:
    HoldingHandler() : closing(CreateEventW(nullptr, TRUE, FALSE, nullptr)), released(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    void onClose() override {
        SetEvent(closing.get());
        for (int slice = 0; slice < 6000; ++slice) {
            if (log.text().find("joining the UI thread") != std::string::npos) return;
            if (WaitForSingleObject(released.get(), 10) == WAIT_OBJECT_0) return;
        }
    }

    LogTail log;
    AutoHandleT closing;
    AutoHandleT released;
};

TEST(UIThread, AThreadThatEndedIsJoinedBeforeTheNextStartAndBeforeTheInstanceGoes) {
    for (const bool restart : {true, false}) {
        HoldingHandler handler;
        auto window = std::make_unique<ui::BrowserWindow>(uitest::StandinView::factory({}));
        window->load("res://x/probe.html", &handler);
        const DWORD first = runningThreadOf(window->getThread());
        AutoHandleT handle(OpenThread(SYNCHRONIZE, FALSE, first));
        ASSERT_TRUE(PostThreadMessageW(first, WM_QUIT, 0, 0));
        ASSERT_EQ(WaitForSingleObject(handler.closing.get(), 30000), static_cast<DWORD>(WAIT_OBJECT_0));
        if (restart) {
            bool firstHadEnded = false;
            window->getThread().execute([&] { firstHadEnded = WaitForSingleObject(handle.get(), 0) == WAIT_OBJECT_0; });
            EXPECT_TRUE(firstHadEnded) << "two UI threads ran at once";
        } else {
            window.reset();  // the last reference
            EXPECT_EQ(WaitForSingleObject(handle.get(), 0), static_cast<DWORD>(WAIT_OBJECT_0))
                << "the instance went before its thread";
        }
        SetEvent(handler.released.get());
        EXPECT_TRUE(hasEnded(first, handle));
    }
}

// A stray WM_QUIT ends the UI thread as a failure of its loop does: the engine's windows on it
// close, so that their owners hear of it, and the next action starts a new thread.
TEST(UIThread, AStrayQuitEndsTheThreadItsWindowsCloseAndTheNextActionStartsAnew) {
    LogTail log;
    uitest::RecordingHandler handler;
    ui::BrowserWindow window(uitest::StandinView::factory({}));
    window.load("res://x/probe.html", &handler);
    ASSERT_NE(window.getHwnd(), nullptr);
    const DWORD first = runningThreadOf(window.getThread());
    AutoHandleT handle(OpenThread(SYNCHRONIZE, FALSE, first));
    ASSERT_TRUE(PostThreadMessageW(first, WM_QUIT, 0, 0));
    EXPECT_TRUE(hasEnded(first, handle));
    EXPECT_TRUE(handler.waitFor("onClose", 0));
    EXPECT_EQ(window.getHwnd(), nullptr);
    EXPECT_THAT(log.text(), ::testing::HasSubstr("WARNING: UI thread's message loop ended unasked"));

    const DWORD second = runningThreadOf(window.getThread());
    EXPECT_NE(second, 0u);
    EXPECT_NE(second, first);
    window.load("res://x/probe.html", &handler);
    ASSERT_NE(window.getHwnd(), nullptr);
    EXPECT_EQ(GetWindowThreadProcessId(window.getHwnd(), nullptr), second);
}

// Windows on the UI thread that are not the engine's (the browser's own hidden windows) are
// left to OleUninitialize, however the thread ends.
bool destroyedWhileOleWasUp = false;

LRESULT CALLBACK recordDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        APTTYPE type;
        APTTYPEQUALIFIER qualifier;
        if (CoGetApartmentType(&type, &qualifier) == S_OK) destroyedWhileOleWasUp = true;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST(UIThread, WindowsOfOthersOnTheThreadAreLeftToOle) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = recordDestroy;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"QrtHiddenOleWindow";
    RegisterClassW(&windowClass);
    for (const bool stray : {false, true}) {
        destroyedWhileOleWasUp = false;
        auto thread = std::make_unique<ui::UIThread>();
        DWORD id = 0;
        thread->execute([&] {
            id = GetCurrentThreadId();
            CreateWindowExW(0, L"QrtHiddenOleWindow", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
        });
        AutoHandleT handle(OpenThread(SYNCHRONIZE, FALSE, id));
        if (stray) {
            PostThreadMessageW(id, WM_QUIT, 0, 0);
            EXPECT_TRUE(hasEnded(id, handle));
        }
        thread.reset();
        EXPECT_TRUE(hasEnded(id, handle)) << stray;
        EXPECT_FALSE(destroyedWhileOleWasUp) << (stray ? "stray quit" : "last reference gone");
    }
}

// The control lives on the UI thread, which may destroy it between two of its messages: a script
// from another thread runs there, and finds no control once the window is gone.
TEST(BrowserWindow, ScriptFromAnotherThreadRunsOnTheUIThread) {
    uitest::StandinView::ScriptLog scripts;
    uitest::RecordingHandler handler;
    ui::BrowserWindow window(uitest::StandinView::factory({}, nullptr, &scripts));
    EXPECT_THROW(window.execJScript("1"), std::logic_error);
    window.load("res://x/probe.html", &handler);
    window.execJScript("1 + 1");
    const DWORD uiThread = runningThreadOf(window.getThread());
    EXPECT_EQ(scripts.ranOn(), std::vector<DWORD>{uiThread});
    window.destroy();
    try {
        window.execJScript("1");
        FAIL() << "script ran without a control";
    } catch (const std::logic_error& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("browser control does not exist"));
    }
}

TEST(BrowserWindowSize, DialogUnitsAndFrame) {
    const SIZE client = ui::BrowserWindow::dialogUnitsToPixels(SIZE{250, 177}, 8, 16);
    EXPECT_EQ(client.cx, 500);
    EXPECT_EQ(client.cy, 354);
    const SIZE outer = ui::BrowserWindow::clientSize2windowSize(client);
    EXPECT_GT(outer.cx, client.cx);
    EXPECT_GT(outer.cy, client.cy + GetSystemMetrics(SM_CYCAPTION) - 1);  // caption and frame
}

}  // namespace
