#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/Tstrings.h"

#ifndef QRT_STANDIN_DIR
#error "QRT_STANDIN_DIR must name the build's stand-in folder"
#endif

// A private copy of one stand-in program in its own temporary folder, so that its record files
// ("<name>.calls", "<name>.startup") and wishes ("<name>.exitcode", "<name>.hold") belong to
// one test. Removed with the object.
class StandinCopy {
public:
    // `as` names the copy (and its side files) when it must answer to another program's name.
    StandinCopy(const std::string& program, const std::string& folderName = "", const std::string& as = "")
        : name_(as.empty() ? program : as) {
        wchar_t temp[MAX_PATH + 1];
        GetTempPathW(MAX_PATH + 1, temp);
        std::random_device random;
        folder_ = tstrings::toUtf8(temp) + (folderName.empty() ? "qrt-standin-" + std::to_string(random()) : folderName);
        CreateDirectoryW(tstrings::toUtf16(folder_).c_str(), nullptr);
        const std::string source = buildFolder() + "\\" + program + ".exe";
        EXPECT_TRUE(CopyFileW(tstrings::toUtf16(source).c_str(), tstrings::toUtf16(path()).c_str(), FALSE))
            << "cannot copy " << source;
    }
    ~StandinCopy() {
        for (const char* extension : {".exe", ".calls", ".startup", ".exitcode", ".hold"})
            DeleteFileW(tstrings::toUtf16(folder_ + "\\" + name_ + extension).c_str());
        RemoveDirectoryW(tstrings::toUtf16(folder_).c_str());
    }
    StandinCopy(const StandinCopy&) = delete;
    StandinCopy& operator=(const StandinCopy&) = delete;

    // The build's stand-in folder as Wine sees it (the Unix root is drive Z:).
    static std::string buildFolder() {
        return "Z:" + tstrings::replaceAll(QRT_STANDIN_DIR, "/", "\\");
    }

    const std::string& folder() const { return folder_; }
    std::string path() const { return folder_ + "\\" + name_ + ".exe"; }

    void setExitCode(int code) const { setExitCodes({code}); }
    // The n-th call answers the n-th code; the calls after the last code answer the last.
    void setExitCodes(const std::vector<int>& codes) const {
        std::string lines;
        for (const int code : codes) lines += std::to_string(code) + "\n";
        write(".exitcode", lines);
    }
    // The program waits before it records its call until release() (or ten minutes).
    void hold() const { write(".hold", ""); }
    void release() const { DeleteFileW(tstrings::toUtf16(folder_ + "\\" + name_ + ".hold").c_str()); }
    std::string calls() const { return read(".calls"); }
    std::string startup() const { return read(".startup"); }

    // Waits for the first recorded call; the limit only guards against a program that never
    // starts, and allows for a busy machine, where a program's start under Wine can take many
    // seconds.
    std::string waitForCalls(DWORD limitMs = kStartGuardMs) const {
        const ULONGLONG end = GetTickCount64() + limitMs;
        for (;;) {
            const std::string text = calls();
            if (!text.empty() || GetTickCount64() > end) return text;
            Sleep(50);
        }
    }

    static constexpr DWORD kStartGuardMs = 120000;

private:
    void write(const char* extension, const std::string& text) const {
        std::ofstream out(std::filesystem::path(tstrings::toUtf16(folder_ + "\\" + name_ + extension)), std::ios::binary);
        out << text;
    }
    std::string read(const char* extension) const {
        std::ifstream in(std::filesystem::path(tstrings::toUtf16(folder_ + "\\" + name_ + extension)), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string name_;
    std::string folder_;
};
