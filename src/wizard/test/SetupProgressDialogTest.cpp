/*
 * Runs the real progress page with its worker thread and drives it from outside, through a named
 * mailbox or through setPosition. The page reacts on other threads, so the tests poll for a result
 * with a generous limit instead of expecting it at once. They also compare the process's thread
 * count before and after a page, which works only because the fixture has already opened and
 * stopped one page.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <tlhelp32.h>

#include <functional>
#include <string>

#include "ipc/SharedMemory.h"
#include "progress/ClientOperation.h"
#include "progress/Operation.h"
#include "resource.h"
#include "system/WinAutoHandle.h"
#include "wizard/CSetupProgressDialog.h"

namespace {

// Waits for `condition`; the limit only guards against a hang and allows for a busy machine.
bool eventually(const std::function<bool()>& condition, DWORD ms = 120000) {
    // The condition is tested before the clock, so it is tried at least once even with a limit of
    // 0.
    const ULONGLONG end = GetTickCount64() + ms;
    while (!condition()) {
        if (GetTickCount64() > end) return false;
        Sleep(20);
    }
    return true;
}

size_t threadsOfThisProcess() {
    // A thread snapshot covers the whole system whatever process ID is passed, hence the filter on
    // the owner below.
    AutoFileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    size_t count = 0;
    THREADENTRY32 entry = {};
    // Thread32First fails unless the size is set, and the count would then be 0.
    entry.dwSize = sizeof(entry);
    for (BOOL more = Thread32First(snapshot.get(), &entry); more; more = Thread32Next(snapshot.get(), &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
    return count;
}

// The process ID keeps runs at the same time from sharing a mailbox; the test's name separates the
// pages within one run.
std::string mailboxName(const char* test) {
    return std::string("QrtProgressPageTest-") + test + "-" + std::to_string(GetCurrentProcessId());
}

LRESULT barPosition(const CSetupProgressDialog& page) {
    return SendMessageW(GetDlgItem(page.window(), IDC_PROGRESS_BAR), PBM_GETPOS, 0, 0);
}

class SetupProgressDialog : public ::testing::Test {
protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_PROGRESS_CLASS | ICC_LINK_CLASS};
        InitCommonControlsEx(&controls);
        // The first window of a process starts the system's own helper threads: not ours to count.
        CSetupProgressDialog warmUp(GetModuleHandleW(nullptr), mailboxName("warm-up").c_str());
        ASSERT_TRUE(warmUp.start());
        warmUp.stop();
    }
};

TEST_F(SetupProgressDialog, MailboxMovesTheBarAndStoppingLeavesNothingBehind) {
    const std::string name = mailboxName("moves");
    // Held here so that the block can still be read after the page has gone.
    const auto block = ipc::SharedMemory<progress::Operation>::create(name.c_str());
    const size_t threadsBefore = threadsOfThisProcess();
    {
        CSetupProgressDialog page(GetModuleHandleW(nullptr), name.c_str());
        ASSERT_TRUE(page.start());
        EXPECT_TRUE(eventually([&] { return IsWindowVisible(page.window()) != FALSE; })) << "the worker shows the page";
        EXPECT_EQ(0, barPosition(page));

        // The third stage's start: the first two (20 s and 10 s of 135 s) are done at once.
        progress::ClientOperation(name.c_str()).post(3);
        // On the bar's range of 1000, 30 of 135 seconds are 222.2, so 222 is the third stage's
        // start.
        EXPECT_TRUE(eventually([&] { return barPosition(page) >= 222; }));
        // Read again, since the bar may have moved on after the wait; the later comparison needs
        // this value as its base. The upper limit is 60 of 135 seconds, 444.4 cut to 444.
        const LRESULT moved = barPosition(page);
        // 60 s of 135 s: the third stage's own end, which its timer never passes.
        EXPECT_LT(moved, 444) << "the third stage advances by time only";
        EXPECT_TRUE(eventually([&] { return barPosition(page) > moved; })) << "the chunk timer moves the bar";

        page.hide();
        EXPECT_FALSE(IsWindowVisible(page.window()));
        page.stop();
        EXPECT_EQ(progress::Operation(), block->read()) << "the mailbox is cleared when the page stops";
    }
    // Polled because a thread can still be listed for a moment after the page has gone.
    EXPECT_TRUE(eventually([&] { return threadsOfThisProcess() == threadsBefore; }))
        << threadsOfThisProcess() << " threads, " << threadsBefore << " before the page";
}

TEST_F(SetupProgressDialog, PositionAboveTheRangeShowsTheRange) {
    CSetupProgressDialog page(GetModuleHandleW(nullptr), mailboxName("range").c_str());
    ASSERT_TRUE(page.start());
    // One past the limit, far past it, and a value that does not fit in 16 bits.
    for (const uint32_t position : {1001u, 5000u, 70000u}) {
        page.setPosition(position);
        EXPECT_EQ(1000u, page.getPosition()) << position;
    }
    // getPosition gives the limited value at once, while the bar itself follows later and has to
    // be waited for.
    EXPECT_TRUE(eventually([&] { return barPosition(page) == 1000; }));
    page.setPosition(400);
    EXPECT_TRUE(eventually([&] { return barPosition(page) == 400; }));
}

// The destructor alone must end the threads, here with an operation just posted and perhaps still
// being handled.
TEST_F(SetupProgressDialog, DestroyedWithoutStopStillEndsItsThreads) {
    const size_t threadsBefore = threadsOfThisProcess();
    {
        CSetupProgressDialog page(GetModuleHandleW(nullptr), mailboxName("destroyed").c_str());
        ASSERT_TRUE(page.start());
        progress::ClientOperation(mailboxName("destroyed").c_str()).post(1);
    }
    EXPECT_TRUE(eventually([&] { return threadsOfThisProcess() == threadsBefore; }));
}

}  // namespace
