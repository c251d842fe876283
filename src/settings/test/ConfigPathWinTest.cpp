/*
 * Checks the path behaviour that rests on Windows itself. Relative paths are resolved against a
 * current directory set to the fixture's folder, and wide text is compared as UTF-16. The runtime
 * file's path is compared with the folder that the shell reports.
 */
#include <windows.h>

#include <shlobj.h>

#include <gtest/gtest.h>

#include "WinFolderFixture.h"
#include "settings/ConfigPath.h"
#include "settings/Exception.h"

namespace {

using settings_impl::ConfigPath;

class ConfigPathWin : public settings_test::WinFolderFixture {};

std::string currentDirectoryInCanonicalForm() {
    std::string text = tstrings::toUtf8(std::filesystem::current_path().wstring());
    for (char& c : text) c = c == '\\' ? '/' : c;
    // A drive's root directory ends in a separator. Dropping it lets the callers append
    // "/file.cfg" without doubling the slash.
    if (!text.empty() && text.back() == '/') text.pop_back();
    return text;
}

TEST_F(ConfigPathWin, RelativePathsStartAtTheCurrentDirectory) {
    std::filesystem::current_path(folder_);
    const std::string here = currentDirectoryInCanonicalForm();
    ASSERT_EQ(here.substr(1, 1), ":");
    EXPECT_EQ(ConfigPath("file.cfg").makeCanonical().text(), here + "/file.cfg");
    EXPECT_EQ(ConfigPath(".\\a\\..\\b.cfg").makeCanonical().text(), here + "/b.cfg");
    EXPECT_EQ(ConfigPath("..\\x.cfg").makeCanonical().text(), here.substr(0, here.rfind('/')) + "/x.cfg");
    EXPECT_EQ(ConfigPath("").makeCanonical().text(), here);
}

TEST_F(ConfigPathWin, WideTextIsUtf16) {
    // The literal is split before the 'e' because a hex escape would take that letter as another
    // digit. The last character needs two UTF-16 units, a surrogate pair.
    const ConfigPath path("C:\\Gr\xC3\xBC\xC3\x9F" "e\\\xF0\x9F\x98\x80");
    EXPECT_EQ(path.wideText(), L"C:\\Gr\u00FC\u00DFe\\\U0001F600");
}

TEST_F(ConfigPathWin, SystemConversionRejectsInvalidSequences) {
    // Overlong, surrogate and five-byte forms have well-shaped lead and continuation bytes, so
    // they get 200 from the conversion and not 312.
    for (const char* text : {"C:\\over\xC0\x80long", "C:\\sur\xED\xA0\x80rogate", "C:\\five\xF8\x88\x80\x80\x80"}) {
        try {
            ConfigPath{text};
            ADD_FAILURE() << text;
        } catch (const settings::Exception& e) {
            EXPECT_EQ(e.code(), 200) << text;
        }
    }
}

TEST_F(ConfigPathWin, RuntimeFileLivesInTheCommonApplicationDataFolder) {
    wchar_t folder[MAX_PATH + 1];
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder), S_OK);
    const char* path = nullptr;
    ASSERT_EQ(api.getConfigPath(context, &path), 0);
    EXPECT_EQ(path, tstrings::toUtf8(std::wstring(folder) + L"\\Ostrane\\Quor\\quor.settings.cfg"));
}

}  // namespace
