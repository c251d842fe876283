/*
 * Supplies registry tests with a unique key path, cleanup and a raw value writer. SetUp only
 * chooses the name; a test creates the key itself by opening path() for writing.
 */
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "registry/RegKey.h"

// Gives each test its own key under HKLM\SOFTWARE\QrtTests in both views, removed afterwards.
class RegistryFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        // Process id and random number keep parallel runs apart.
        path_ = "SOFTWARE\\QrtTests\\" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(random());
    }
    void TearDown() override {
        for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
            HKEY parent = nullptr;
            if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\QrtTests", 0, KEY_ALL_ACCESS | view, &parent) ==
                ERROR_SUCCESS) {
                // For "SOFTWARE\QrtTests\12-34" the leaf is "12-34". It holds only digits and a
                // hyphen, so widening it character by character is exact.
                const std::string leaf = path_.substr(path_.rfind('\\') + 1);
                RegDeleteTreeW(parent, std::wstring(leaf.begin(), leaf.end()).c_str());
                RegCloseKey(parent);
            }
        }
    }

    const std::string& path() const { return path_; }

    // Writes a value with exactly these bytes, bypassing RegKey.
    void writeRaw(const RegKey& key, const wchar_t* name, DWORD type, const void* data, DWORD size) {
        // The key must have been opened with write access.
        ASSERT_EQ(RegSetValueExW(key.handle(), name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    }

private:
    std::string path_;
};
