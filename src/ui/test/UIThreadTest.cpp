#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "system/WinAutoHandle.h"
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

TEST(BrowserWindowSize, DialogUnitsAndFrame) {
    const SIZE client = ui::BrowserWindow::dialogUnitsToPixels(SIZE{250, 177}, 8, 16);
    EXPECT_EQ(client.cx, 500);
    EXPECT_EQ(client.cy, 354);
    const SIZE outer = ui::BrowserWindow::clientSize2windowSize(client);
    EXPECT_GT(outer.cx, client.cx);
    EXPECT_GT(outer.cy, client.cy + GetSystemMetrics(SM_CYCAPTION) - 1);  // caption and frame
}

}  // namespace
