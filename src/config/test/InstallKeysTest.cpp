/*
 * Checks the table of installer keys and the text built from them. One test feeds sample arguments
 * to matchArgument and compares the descriptor that comes back, another pins positions, export
 * flags and enum names in the table, and the last covers msiPropertyItem. Matching takes the first
 * fitting entry, so the order pinned by the second test decides results in the first.
 */
#include <gtest/gtest.h>

#include "config/InstallKeys.h"

namespace {

TEST(InstallKeys, ArgumentsMatchTheFirstFittingDescriptor) {
    const auto& list = installKeyDescriptors();
    const struct {
        const char* argument;
        const char* descriptor;  // null: not supported
    } cases[] = {
        {"/s", "/s"},
        {"/S", "/s"},  // matches, and then fails because it is stored in its own spelling
        {"/qn", "/q"},
        {"/QB!", "/q"},
        {"/lv*", "/l"},
        {"/l", "/l"},
        {"/lang=1031", "/lang"},
        {"/lang", "/l"},  // without a value it is a log switch
        {"install_silent=Enable", "INSTALL_SILENT"},
        {"INSTALLDIR=C:\\Program Files\\Quor", "INSTALLDIR"},
        {"INSTALLDIR:C:\\x", "INSTALLDIR"},
        {"/INSTALLDIRPUBQRT=C:\\p", "/INSTALLDIRPUBQRT"},
        {"-download", "-download"},
        {"STATIC", nullptr},  // a key needs a value
        {"/s=1", nullptr},    // a switch takes none
        {"FOO=1", nullptr},
        {"C:\\log.txt", nullptr},
        {"=x", nullptr},
    };
    for (const auto& c : cases) {
        const KeyDescriptor* found = matchArgument(list, c.argument);
        if (!c.descriptor) {
            // The streamed text is evaluated only when the check fails, and found is then not
            // null, so reading its name is sound.
            EXPECT_EQ(found, nullptr) << c.argument << " matched " << found->name;
        } else {
            // Must be an ASSERT: it leaves the test before the next line reads through a null
            // pointer.
            ASSERT_NE(found, nullptr) << c.argument;
            EXPECT_EQ(found->name, c.descriptor) << c.argument;
        }
    }
}

TEST(InstallKeys, TableOrderAndFlags) {
    const auto& list = installKeyDescriptors();
    // Stops here on a wrong size, so the fixed indexes below stay inside the list.
    ASSERT_EQ(list.size(), 46u);
    EXPECT_EQ(list.front().name, "INSTALL_SILENT");
    EXPECT_EQ(list[15].name, "REINSTALL_NO_PROMPT");
    EXPECT_EQ(list[16].name, "TEST_FINAL_DIALOG");
    EXPECT_EQ(list[23].name, "NOSTARTMENU");
    // "/l" also takes forms such as "/lv*" and a bare "/lang", so it comes last, after the more
    // specific "/lang".
    EXPECT_EQ(list.back().name, "/l");
    std::vector<std::string> exported;
    for (const KeyDescriptor& d : list)
        if (d.has(KeyDescriptor::kExported)) exported.push_back(d.name);
    EXPECT_EQ(exported, (std::vector<std::string>{"INSTALL_SILENT", "AUTO_UPDATE", "SPONSORS", "WEB_ANALYTICS", "EULA"}));
    EXPECT_EQ(keyName(BoolKey::TestRetrySplashDialog), std::string("TEST_RETRYSPLASH_DIALOG"));
    EXPECT_EQ(keyName(IntKey::Lang), std::string("/lang"));
    EXPECT_EQ(keyName(StringKey::Cmdline), std::string("CMDLINE"));
}

TEST(InstallKeys, PackagePropertiesKeepQuotesAsGiven) {
    EXPECT_EQ(msiPropertyItem("INSTALLDIR", "C:\\Q"), " INSTALLDIR=\"C:\\Q\"");
    // A quote inside the value is doubled, so a"b becomes a""b between the outer quotes.
    EXPECT_EQ(msiPropertyItem("/installmethod", "a\"b"), " /installmethod=\"a\"\"b\"");
}

}  // namespace
