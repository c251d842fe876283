// The system's WebBrowser control, hosted for real. The checks hold with or without an HTML
// engine (this Wine has none, and every navigation fails there): a page that does not exist
// ends in a navigation error, which must reach the handler, and the dialog, without a hang.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "RecordingHandler.h"
#include "base/Tstrings.h"
#include "system/test/LogTail.h"
#include "ui/BrowserControl.h"
#include "ui/BrowserWindow.h"
#include "ui/Dialog.h"
#include "ui/UISettings.h"

namespace {

using ::testing::HasSubstr;
using uitest::RecordingHandler;

// Only a guard against a hang: the error comes within a second on a quiet machine.
const DWORD kEventWait = 120000;

// The log's navigation-error lines that name `address`.
int navigationErrorsFor(const LogTail& log, const std::string& address) {
    std::istringstream lines(log.text());
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        count += line.find("DISPID_NAVIGATEERROR: ") != std::string::npos && line.find(address) != std::string::npos;
    return count;
}

std::string pageAddress(const std::string& page) { return ui::UISettings::defaultBaseUrl() + page; }

// What the res:// address of a page reaches: HTML resources under upper-case file names,
// found whatever the case of the address.
TEST(PageResources, SharedFilesAndPagesAreHtmlResourcesOfTheProgram) {
    for (const wchar_t* name : {L"PROBE.HTML", L"probe_pt_BR.wxl", L"PROBE_EN.WXL", L"HOST.JS", L"loader.js", L"HOST.CSS"}) {
        HRSRC found = FindResourceW(nullptr, name, MAKEINTRESOURCEW(23));
        ASSERT_NE(found, nullptr) << tstrings::toUtf8(name);
        EXPECT_GT(SizeofResource(nullptr, found), 100u);
    }
}

TEST(BrowserControl, IsCreatedInPlaceActiveAndAdvised) {
    LogTail log;
    ui::BrowserWindow window;
    RecordingHandler handler;
    window.load(pageAddress("probe.html"), &handler);
    ASSERT_NE(window.getHwnd(), nullptr);
    bool advised = false, active = false;
    RECT client = {};
    window.getThread().execute([&] {
        auto* control = dynamic_cast<ui::BrowserControl*>(window.getControl());
        ASSERT_NE(control, nullptr);
        advised = control->isAdvised();
        active = control->isInPlaceActive();
        GetClientRect(window.getHwnd(), &client);
    });
    EXPECT_TRUE(advised);
    EXPECT_TRUE(active);
    EXPECT_GT(client.right, 0);
    EXPECT_FALSE(IsWindowVisible(window.getHwnd()));  // created hidden
    const std::string text = log.text();
    EXPECT_THAT(text, HasSubstr("BrowserControl::ctor()"));
    EXPECT_THAT(text, HasSubstr("CanInPlaceActivate"));
    EXPECT_THAT(text, HasSubstr("OnInPlaceActivate"));
    EXPECT_THAT(text, Not(HasSubstr("failed with")));
}

TEST(BrowserControl, AMissingPageEndsInANavigateErrorWithItsStatusInBoundedTime) {
    LogTail log;
    ui::BrowserWindow window;
    RecordingHandler handler;
    const DWORD started = GetTickCount();
    window.load(pageAddress("missing.html"), &handler);
    RecordingHandler::Call error;
    ASSERT_TRUE(handler.waitFor("onNavigateError", kEventWait, &error));
    EXPECT_LT(GetTickCount() - started, kEventWait);
    ASSERT_EQ(error.arguments.size(), 1u);
    EXPECT_NE(error.arguments[0], "0");  // the browser's status code, a failure code
    EXPECT_LT(std::stol(error.arguments[0]), 0);
    const std::string text = log.text();
    EXPECT_THAT(text, HasSubstr("OnBeforeNavigate: res://"));
    EXPECT_THAT(text, HasSubstr("ERROR: DISPID_NAVIGATEERROR: "));
    EXPECT_THAT(text, HasSubstr("missing.html"));
}

TEST(BrowserControl, LinkTargetHashIsCancelledBeforeItLeavesThePage) {
    LogTail log;
    ui::BrowserWindow window;
    RecordingHandler handler;
    window.load("http://127.0.0.1:9/nowhere.html#", &handler);
    window.load("http://127.0.0.1:9/elsewhere.html", &handler);
    RecordingHandler::Call error;
    ASSERT_TRUE(handler.waitFor("onNavigateError", kEventWait, &error));
    // A late error of the first navigation would come before the error of one started after both.
    window.load("http://127.0.0.1:9/last.html", &handler);
    const ULONGLONG end = GetTickCount64() + kEventWait;
    while (navigationErrorsFor(log, "last.html") == 0 && GetTickCount64() < end) Sleep(20);
    ASSERT_EQ(navigationErrorsFor(log, "last.html"), 1);
    int errors = 0;
    for (const auto& call : handler.calls()) errors += call.name == "onNavigateError";
    EXPECT_EQ(errors, 2);
    EXPECT_EQ(navigationErrorsFor(log, "nowhere.html"), 0);
    EXPECT_THAT(log.text(), HasSubstr("OnBeforeNavigate: http://127.0.0.1:9/nowhere.html#"));
}

// A control that has opened nothing yet has no document to run script in.
TEST(BrowserControl, ScriptNeedsADocumentAndALiveControl) {
    ui::BrowserWindow window;
    window.getThread().execute([&] { window.create(); });
    ASSERT_NE(window.getHwnd(), nullptr);
    try {
        window.execJScript("1 + 1");  // from this thread: runs as an action on the UI thread
        FAIL() << "script ran without a document";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("action failed"));
    }
    window.destroy();
    EXPECT_EQ(window.getHwnd(), nullptr);
    EXPECT_THROW(window.execJScript("1"), std::logic_error);
}

TEST(BrowserControl, DestroyLeavesNoWindowAndALaterLoadMakesItAgain) {
    ui::BrowserWindow window;
    RecordingHandler handler;
    window.load(pageAddress("probe.html"), &handler);
    HWND first = window.getHwnd();
    window.destroy();
    EXPECT_FALSE(IsWindow(first));
    window.load(pageAddress("probe.html"), &handler);
    EXPECT_TRUE(IsWindow(window.getHwnd()));
}

// The dialog's wait for a page that cannot load ends with an error instead of a hang.
TEST(DialogWithTheSystemControl, ShowThrowsInBoundedTimeWhenItsPageIsMissing) {
    ui::UISettings settings;
    settings.locale = "en";
    ui::Dialog dialog("missing.html", settings);
    const DWORD started = GetTickCount();
    try {
        dialog.show();
        FAIL() << "show returned for a page that cannot load";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("failed to load: navigation error 0x"));
        EXPECT_THAT(error.what(), HasSubstr("missing.html"));
    }
    EXPECT_LT(GetTickCount() - started, kEventWait);
}

}  // namespace
