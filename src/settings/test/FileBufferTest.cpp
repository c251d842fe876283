#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/test/TempFile.h"
#include "settings/Exception.h"
#include "settings/PlainTextFileConfigParser.h"

namespace {

using settings_impl::ConfigPath;
using FileBuffer = settings_impl::PlainTextFileConfigParser::FileBuffer;

void writeFile(const std::string& path, const std::string& bytes) {
    // Binary mode keeps "\n" as one byte on Windows, which the exact comparison of contents relies
    // on.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

int32_t readCode(const std::string& path) {
    try {
        FileBuffer(ConfigPath(path)).read();
    } catch (const settings::Exception& e) {
        return e.code();
    }
    return 0;
}

TEST(FileBuffer, ReadsBytesAsTheyAre) {
    TempFile file("settings-read");
    writeFile(file.path(), "A=1\r\nB=caf\xC3\xA9\n");
    const FileBuffer buffer{ConfigPath(file.path())};
    EXPECT_EQ(buffer.read(), "A=1\r\nB=caf\xC3\xA9\n");
    writeFile(file.path(), "C=3");
    EXPECT_EQ(buffer.read(), "C=3");  // read again on each call
}

// A file saved as "UTF-8" by many editors starts with a byte-order mark: the text is what
// follows it. Only a mark at the very start is skipped; UTF-16 files are not plain text.
TEST(FileBuffer, AByteOrderMarkAtTheStartIsNoPartOfTheText) {
    TempFile file("settings-mark");
    const struct {
        std::string bytes;
        int32_t code;
        std::string text;
    } cases[] = {
        {"\xEF\xBB\xBFINSTALL_SILENT=Enable\r\n", 0, "INSTALL_SILENT=Enable\r\n"},
        {"\xEF\xBB\xBF", 0, ""},
        {"\xEF\xBB\xBF\xEF\xBB\xBF" "A=1", 0, "\xEF\xBB\xBF" "A=1"},  // a second mark is text
        {"A=1\n\xEF\xBB\xBF" "B=2", 0, "A=1\n\xEF\xBB\xBF" "B=2"},
        {"\xEF\xBB" "A=1", 314, ""},                                     // a cut mark is no text
        {std::string("\xFF\xFE" "A\0=\0" "1\0", 8), 314, ""},              // UTF-16 LE
        {std::string("\xFE\xFF\0" "A\0=\0" "1", 8), 314, ""},              // UTF-16 BE
    };
    for (const auto& c : cases) {
        writeFile(file.path(), c.bytes);
        EXPECT_EQ(readCode(file.path()), c.code) << testing::PrintToString(c.bytes);
        if (c.code == 0) EXPECT_EQ(FileBuffer(ConfigPath(file.path())).read(), c.text) << testing::PrintToString(c.bytes);
    }
}

TEST(FileBuffer, SizeLimit) {
    TempFile file("settings-size");
    // The limit itself is already too long: kMaxFileSize - 1 bytes are read, while kMaxFileSize
    // bytes give 315.
    writeFile(file.path(), std::string(FileBuffer::kMaxFileSize - 1, '#'));
    EXPECT_EQ(FileBuffer(ConfigPath(file.path())).read().size(), FileBuffer::kMaxFileSize - 1);
    writeFile(file.path(), std::string(FileBuffer::kMaxFileSize, '#'));
    EXPECT_EQ(readCode(file.path()), 315);
    writeFile(file.path(), std::string(3 * FileBuffer::kMaxFileSize, '#'));
    EXPECT_EQ(readCode(file.path()), 315);
    writeFile(file.path(), "");
    EXPECT_EQ(FileBuffer(ConfigPath(file.path())).read(), "");
}

TEST(FileBuffer, FailureCodes) {
    TempFile file("settings-codes");
    EXPECT_EQ(readCode(file.path()), 304);  // not created yet
    writeFile(file.path(), "A=1\n\xFF");
    EXPECT_EQ(readCode(file.path()), 314);
    // Here the text ends after a lead byte whose continuation is absent, which fails like the byte
    // 0xFF above.
    writeFile(file.path(), "A=\xC3");
    EXPECT_EQ(readCode(file.path()), 314);
}

TEST(FileBuffer, FolderInsteadOfFile) {
    TempFile folder("settings-folder");
    std::filesystem::create_directory(folder.path());
    const int32_t code = readCode(folder.path());
    std::filesystem::remove(folder.path());
#ifdef _WIN32
    EXPECT_EQ(code, 304);  // a folder does not open as a file
#else
    EXPECT_EQ(code, 307);  // the host opens a folder, and then the read fails
#endif
}

}  // namespace
