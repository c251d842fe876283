#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "ApiFixture.h"
#include "base/Tstrings.h"

namespace settings_test {

// A context plus a folder of the test's own under the temporary folder, removed afterwards
// together with any change of the current directory.
class WinFolderFixture : public ApiFixture {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH + 1];
        ASSERT_NE(GetTempPathW(MAX_PATH + 1, temp), 0u);
        std::random_device random;
        folder_ = std::filesystem::path(temp) /
                  (L"qrt-settings-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(random()));
        ASSERT_TRUE(std::filesystem::create_directory(folder_));
        savedDirectory_ = std::filesystem::current_path();
    }
    void TearDown() override {
        std::filesystem::current_path(savedDirectory_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // UTF-8 path of `name` inside the folder, with backslashes.
    std::string pathOf(const std::string& name) const { return tstrings::toUtf8(folder_.wstring()) + "\\" + name; }
    std::wstring widePathOf(const std::string& name) const { return tstrings::toUtf16(pathOf(name)); }

    static std::string readBytes(const std::wstring& path) {
        std::ifstream in(std::filesystem::path(path), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void writeBytes(const std::wstring& path, const std::string& bytes) {
        std::ofstream out(std::filesystem::path(path), std::ios::binary);
        out << bytes;
    }

    std::filesystem::path folder_;
    std::filesystem::path savedDirectory_;
};

}  // namespace settings_test
