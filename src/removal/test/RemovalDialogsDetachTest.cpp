// Each removal dialog is destroyed while a page event is still on its way: the event runs
// before the window goes and reaches the dialog whole (its own onLoadComplete fills its page),
// or it does not run at all.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "removal/QuorScrubCompleteDialog.h"
#include "removal/QuorScrubDRSDialog.h"
#include "removal/QuorScrubProgressDialog.h"
#include "removal/QuorScrubVersionsDialog.h"
#include "system/WinAutoHandle.h"
#include "ui/test/StandinView.h"

namespace {

using uitest::StandinView;

RuntimeEntry entry(const char* version, int arch) { return RuntimeEntry(QuorVersionDetails(version), arch); }

// Takes the dialogs that override onLoadComplete through the same course: load, answer "next",
// then destroy the dialog while one more load event is held back. The scripts logged after that
// show whether the event still reached the derived class.
TEST(RemovalDialogsDetach, ALateEventFindsTheDerivedDialogWhole) {
    using Make = std::function<std::unique_ptr<::ui::Dialog>(const ::ui::UISettings&)>;
    // Version 1.7.0_45 with arch 64 has the display text "Quor 7 Update 45 (64-bit)", which the
    // expected scripts below contain.
    const std::vector<RuntimeEntry> entries = {entry("1.7.0_45", 64)};
    struct Case {
        const char* dialog;
        Make make;
        std::string fill;  // the first script its own onLoadComplete runs
    };
    const Case cases[] = {
        {"versions",
         [&](const ::ui::UISettings& s) {
             return std::unique_ptr<::ui::Dialog>(new qscrub::ui::QuorScrubVersionsDialog({{true, entries[0]}}, s));
         },
         "addListItem('0','Quor 7 Update 45 (64-bit)');"},
        {"complete",
         [&](const ::ui::UISettings& s) {
             // With nothing remaining, the line for the removed entry is the only one this dialog
             // adds.
             return std::unique_ptr<::ui::Dialog>(new qscrub::ui::QuorScrubCompleteDialog(entries, {}, s));
         },
         "addListItem('uninstalledList', 'Quor 7 Update 45 (64-bit)');"},
        {"drs",
         [&](const ::ui::UISettings& s) {
             return std::unique_ptr<::ui::Dialog>(new qscrub::ui::QuorScrubDRSDialog(entries, s));
         },
         "addListItem('Quor 7 Update 45 (64-bit)');"},
        {"progress",
         [](const ::ui::UISettings& s) { return std::unique_ptr<::ui::Dialog>(new qscrub::ui::QuorScrubProgressDialog(s)); },
         "showProgressView(1)"},
    };
    for (const Case& c : cases) {
        // Both events are manual-reset and start unsignalled. The test sets ready to let the held
        // action go on, and waits for holding to learn that it has got there.
        AutoHandleT ready(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        AutoHandleT holding(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        StandinView::ScriptLog scripts;
        bool played = false;
        ::ui::UISettings settings;
        settings.locale = "en";
        settings.baseUrl = "res://C:%5Cq.exe/";
        settings.pageLoadTimeoutMs = 120000;  // a guard only
        settings.viewFactory = StandinView::factory(
            {StandinView::complete(), StandinView::event("next"),
             StandinView::holdNextAction(ready.get(), holding.get(),
                                         [&](::ui::WindowHandler& handler, HWND) {
                                             // Set before the handler is called, so played tells
                                             // that the event ran, and the script log tells
                                             // separately which onLoadComplete it reached.
                                             played = true;
                                             handler.onLoadComplete();
                                         })},
            nullptr, &scripts);
        std::unique_ptr<::ui::Dialog> dialog = c.make(settings);
        // 2 is the answer to the "next" event, the same value as RemovalDialogs::kNext.
        EXPECT_EQ(dialog->show(), 2) << c.dialog;
        ASSERT_FALSE(scripts.take().empty()) << c.dialog;  // the first load filled the page
        // Set only after show has returned and the first load's scripts have been taken, so that
        // what is logged from here on belongs to the late event.
        SetEvent(ready.get());
        // Without this wait the dialog could be gone before the action begins, and the overlap
        // under test would not happen.
        ASSERT_EQ(WaitForSingleObject(holding.get(), 120000), WAIT_OBJECT_0) << c.dialog;
        // The derived destructor runs first and calls detach while its members still exist. Once
        // the base destructor has begun, a virtual onLoadComplete would reach only the base
        // version and log no fill script.
        dialog.reset();
        EXPECT_TRUE(played) << c.dialog;
        const std::vector<std::string> late = scripts.take();
        ASSERT_FALSE(late.empty()) << c.dialog << ": the late event reached only the base dialog";
        EXPECT_EQ(late[0], c.fill) << c.dialog;
    }
}

}  // namespace
