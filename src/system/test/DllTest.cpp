/*
 * Tests library loading, lookup of exported functions, and the closing and ownership of handles
 * against the real system. They use libraries and exports that Windows provides, and names made up
 * to be missing. Log output is captured where a failure is reported only there.
 */
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LogTail.h"
#include "base/SysError.h"
#include "registry/AutoRegistryKey.h"
#include "system/DllFunction.h"
#include "system/GdiplusLoader.h"
#include "system/WinAutoHandle.h"

namespace {

using ::testing::HasSubstr;

TEST(Dll, LoadsFromTheSystemFolder) {
    const Dll kernel = Dll::fromSystemFolder(L"kernel32.dll");
    EXPECT_NE(kernel.handle(), nullptr);
    EXPECT_NE(kernel.functionAddress("GetTickCount"), nullptr);
    EXPECT_EQ(kernel.functionAddress("NoSuchFunctionQrt"), nullptr);
}

TEST(Dll, AMissingLibraryThrowsASystemError) {
    try {
        // A bare name that no folder on the search path holds, so the constructor has to fail with
        // the loader's own error code.
        Dll missing(L"qrt-no-such-library.dll");
        FAIL() << "no exception";
    } catch (const SysError& error) {
        EXPECT_EQ(error.code(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
        EXPECT_THAT(error.what(), HasSubstr("Dll::Dll(): LoadLibraryW(qrt-no-such-library.dll) failed"));
    }
    EXPECT_THROW(Dll::fromSystemFolder(L"qrt-no-such-library.dll"), SysError);
}

TEST(DllFunction, AMissingExportFailsOnlyWhenCalled) {
    using Fn = DWORD(WINAPI*)();
    const DllFunction<Fn> missing(Dll(L"kernel32.dll"), "NoSuchFunctionQrt");
    EXPECT_FALSE(missing.available());
    try {
        // Construction succeeded above; the exception comes from converting to the function
        // pointer, before any call through it.
        static_cast<Fn>(missing)();
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("function NoSuchFunctionQrt is not available"));
        EXPECT_THAT(error.what(), HasSubstr("operator T() const"));  // the conversion names itself
    }
    const DllFunction<Fn> tickCount(Dll(L"kernel32.dll"), "GetTickCount");
    ASSERT_TRUE(tickCount.available());
    // The tick count is zero only in the millisecond when it starts or wraps round, about every
    // 49.7 days.
    EXPECT_NE(static_cast<Fn>(tickCount)(), 0u);
}

TEST(GdiplusLoader, LoadsTheSystemsGdiplus) {
    // The loader leaves freeing to its caller, so the module goes straight into an owner.
    AutoModule gdiplus(QRT_System_LoadLibrary());
    ASSERT_TRUE(gdiplus);
    EXPECT_NE(GetProcAddress(gdiplus.get(), "GdiplusStartup"), nullptr);
}

TEST(HandleClosing, NullAndInvalidValuesAreIgnoredAndFailuresLogged) {
    LogTail quiet;
    closeKernelHandle(nullptr);
    closeKernelHandle(INVALID_HANDLE_VALUE);
    closeInternetHandle(nullptr);
    closeRegistryKey(nullptr);
    EXPECT_EQ(quiet.text(), "");

    LogTail log;
    // An invented value that is not expected to be an open handle here, so CloseHandle fails with
    // code 6, ERROR_INVALID_HANDLE.
    closeKernelHandle(reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x7ff0)));
    closeRegistryKey(reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x7ff4)));
    const std::string text = log.text();
    EXPECT_THAT(text, ::testing::ContainsRegex("ERROR: CloseHandle\\(\\w+\\) failed with system error 6"));
    EXPECT_THAT(text, ::testing::ContainsRegex("ERROR: RegCloseKey\\(\\w+\\) failed with system error"));
}

TEST(AutoHandle, ClosesOnResetAndHandsOverOnMove) {
    AutoHandleT event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(event);
    const HANDLE raw = event.get();
    AutoHandleT moved(std::move(event));
    // The source must be empty after the move, or both objects would close the same handle.
    EXPECT_FALSE(event);
    EXPECT_EQ(moved.get(), raw);
    DWORD flags = 0;
    // The raw value is only queried, never closed here; success shows that the move left the event
    // open.
    EXPECT_TRUE(GetHandleInformation(raw, &flags));
    moved.reset();
    // This holds as long as no other thread is given the same handle value between the reset and
    // the query.
    EXPECT_FALSE(GetHandleInformation(raw, &flags));  // closed
}

}  // namespace
