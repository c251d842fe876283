/*
 * Tests saving and loading real files on Windows, including the access rights of new files. The
 * helpers turn access lists and file identities into text, and most of their failures into text as
 * well, so a mismatch can be read in the test output. The tests save through the C interface and
 * then examine the file by other means: its raw bytes, its access entries or a second context. New
 * files receive three fixed entries, while an existing file is rewritten in place and keeps what
 * it had.
 */
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>

#include "WinFolderFixture.h"
#include "settings/SettingsPlatform.h"

namespace {

using ::testing::ElementsAre;

// The security functions used below return memory that the caller must release with LocalFree(),
// not with delete.
struct LocalFreer {
    void operator()(void* memory) const { LocalFree(memory); }
};
using LocalMemory = std::unique_ptr<void, LocalFreer>;

std::string sidText(PSID sid) {
    // The conversion allocates the text. It is owned right after success so that it is freed even
    // if toUtf8() throws.
    LPWSTR text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text)) return "?";
    const LocalMemory owned(text);
    return tstrings::toUtf8(text);
}

// "A <mask> <sid>" per entry of an access list, in order. Entries inherited from the folder
// are left out: they are the folder's, not what the file was given.
std::vector<std::string> entriesOf(PACL dacl) {
    std::vector<std::string> entries;
    // A null list gives an empty result, the same as a list without entries.
    for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        if (!GetAce(dacl, i, &ace)) return {"GetAce failed"};
        // Every kind of entry begins with the same header, so flags and type can be read through
        // this type.
        const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        if (allowed->Header.AceFlags & INHERITED_ACE) continue;
        const char* kind = allowed->Header.AceType == ACCESS_ALLOWED_ACE_TYPE ? "A" : "other";
        entries.push_back(tstrings::format("%s %08lX ", kind, static_cast<unsigned long>(allowed->Mask)) +
                          sidText(const_cast<DWORD*>(&allowed->SidStart)));
    }
    return entries;
}

// A failed query comes back as a single line of text, which a comparison with real entries then
// prints.
std::vector<std::string> fileEntries(const std::wstring& path) {
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD result = GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                               nullptr, &dacl, nullptr, &descriptor);
    if (result != ERROR_SUCCESS) return {"GetNamedSecurityInfoW failed: " + std::to_string(result)};
    // The access list points into the descriptor, so the descriptor must stay alive until
    // entriesOf() has finished.
    const LocalMemory owned(descriptor);
    return entriesOf(dacl);
}

// Gives the entries of a descriptor written as text without creating a file, so the rights can be
// checked on any file system.
std::vector<std::string> descriptorEntries(const std::wstring& rights) {
    PSECURITY_DESCRIPTOR raw = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(rights.c_str(), SDDL_REVISION_1, &raw, nullptr))
        return {"not a descriptor"};
    const LocalMemory descriptor(raw);
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    GetSecurityDescriptorDacl(descriptor.get(), &present, &dacl, &defaulted);
    return entriesOf(dacl);
}

// Domain Users of the process user's account domain, worked out from the user's SID text.
std::string expectedDomainUsers() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return "?";
    std::vector<BYTE> buffer(1024);
    DWORD size = 0;
    const BOOL read = GetTokenInformation(token, TokenUser, buffer.data(), static_cast<DWORD>(buffer.size()), &size);
    CloseHandle(token);
    if (!read) return "?";
    // The SID lies inside the buffer that TokenUser was read into, so it must be turned into text
    // while the buffer exists.
    const std::string user = sidText(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid);
    // Swaps the last number of the SID: S-1-5-21-11-22-33-1001 becomes S-1-5-21-11-22-33-513.
    return user.substr(0, user.rfind('-')) + "-513";
}

// Full access for the Administrators group, then read access for Domain Users and for Everyone.
// The comparison includes the order. A process user without an account domain would not have the
// middle entry.
std::vector<std::string> runtimeFileEntries() {
    return {"A 001F01FF S-1-5-32-544", "A 00120089 " + expectedDomainUsers(), "A 00120089 S-1-1-0"};
}

// Creates `path` with exactly `rights`.
bool createWithRights(const std::wstring& path, const wchar_t* rights, const std::string& content) {
    PSECURITY_DESCRIPTOR raw = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(rights, SDDL_REVISION_1, &raw, nullptr)) return false;
    const LocalMemory descriptor(raw);
    // These attributes only point to the descriptor, which therefore has to live until the file is
    // created.
    SECURITY_ATTRIBUTES attributes = {sizeof(attributes), descriptor.get(), FALSE};
    // CREATE_NEW matters because Windows applies the given rights only when it creates a file.
    // With an existing file the call fails instead of leaving other rights in place.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, &attributes, CREATE_NEW, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL wrote = WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(file);
    return wrote && written == content.size();
}

// Volume and index of a file: the same while the file is rewritten in place.
std::string fileIdentity(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "missing";
    BY_HANDLE_FILE_INFORMATION info = {};
    // The handle is closed before the result is looked at, so the early return cannot leave it
    // open.
    const BOOL read = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    if (!read) return "unknown";
    return tstrings::format("%lu:%lu:%lu", info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow);
}

class RuntimeFile : public settings_test::WinFolderFixture {
protected:
    int32_t save(const std::string& path) { return api.saveFile(context, path.c_str()); }
};

TEST_F(RuntimeFile, SaveWritesKeyOrderInTextModeAndReadsBack) {
    // "/s" has no value and E has empty text; the file must keep that difference for the
    // comparison below to hold.
    ASSERT_EQ(load("B=2\nA=some value\n/s\nE=", true, true), 0);
    ASSERT_EQ(save(pathOf("out.cfg")), 0);
    EXPECT_EQ(readBytes(widePathOf("out.cfg")), "/s\r\nA=some value\r\nB=2\r\nE=\r\n");

    settings_impl::Context* reread = api.createContext();
    // EXPECT is used from here to destroyContext(), since a failing ASSERT would leave the test
    // and skip the cleanup.
    EXPECT_EQ(api.loadFile(reread, pathOf("out.cfg").c_str(), nullptr, nullptr, 1, 1), 0);
    int equal = 0;
    EXPECT_EQ(api.equals(context, reread, &equal), 0);
    EXPECT_EQ(equal, 1);
    api.destroyContext(reread);
}

TEST_F(RuntimeFile, EmptyConfigurationIsWrittenAsOneBlank) {
    // Nothing has been loaded yet, so the fixture's context is still empty. The parser passes over
    // a blank line, so the file reads back without entries.
    ASSERT_EQ(save(pathOf("empty.cfg")), 0);
    EXPECT_EQ(readBytes(widePathOf("empty.cfg")), " ");
    ASSERT_EQ(load("A=1"), 0);
    ASSERT_EQ(save(pathOf("empty.cfg")), 0);  // an existing file is truncated first
    EXPECT_EQ(readBytes(widePathOf("empty.cfg")), "A=1\r\n");
}

TEST_F(RuntimeFile, NewFilesGetTheThreeAccessEntries) {
    EXPECT_EQ(descriptorEntries(settings_platform::newFileRights()), runtimeFileEntries());
}

// Deployment tools run the installer as LocalSystem, whose SID has no account domain.
TEST_F(RuntimeFile, RightsForUsersWithAndWithoutAnAccountDomain) {
    const struct {
        const wchar_t* user;
        std::vector<std::string> entries;
    } cases[] = {
        {L"S-1-5-18", {"A 001F01FF S-1-5-32-544", "A 00120089 S-1-1-0"}},  // LocalSystem
        {L"S-1-5-20", {"A 001F01FF S-1-5-32-544", "A 00120089 S-1-1-0"}},  // Network Service
        {L"S-1-5-21-11-22-33-1001",
         {"A 001F01FF S-1-5-32-544", "A 00120089 S-1-5-21-11-22-33-513", "A 00120089 S-1-1-0"}},
    };
    // The SIDs are given as text, so these accounts need not be the one that runs the test. For
    // 1001 in the third case the last number becomes 513.
    for (const auto& c : cases) {
        PSID raw = nullptr;
        ASSERT_TRUE(ConvertStringSidToSidW(c.user, &raw));
        const LocalMemory sid(raw);
        std::vector<std::string> entries;
        ASSERT_NO_THROW(entries = descriptorEntries(settings_platform::fileRightsFor(sid.get())));
        EXPECT_EQ(entries, c.entries) << tstrings::toUtf8(c.user);
    }
}

TEST_F(RuntimeFile, NewRuntimeFileUnderMissingFolders) {
    // Wine keeps no access list of its own for files: it derives one from the Unix mode. The
    // list read back is compared only where the system keeps what a file was created with.
    ASSERT_TRUE(createWithRights(widePathOf("probe"), L"D:P(A;;FA;;;WD)", "x"));
    const bool systemKeepsRights = fileEntries(widePathOf("probe")) == std::vector<std::string>{"A 001F01FF S-1-1-0"};

    const char* runtimePath = nullptr;
    ASSERT_EQ(api.getConfigPath(context, &runtimePath), 0);
    const std::wstring wideRuntimePath = tstrings::toUtf16(runtimePath);
    // The first step up gives the folder of the file, the second the vendor folder above it. Both
    // must be created by the save.
    const std::filesystem::path vendorFolder = std::filesystem::path(wideRuntimePath).parent_path().parent_path();
    // This check also protects existing data: the whole vendor folder is removed below, so the
    // test must not go on if it was there before.
    ASSERT_FALSE(std::filesystem::exists(vendorFolder)) << "expects a prefix without the runtime file's folders";

    ASSERT_EQ(load("AUTO_UPDATE=Enable"), 0);
    // Result, rights and content are all collected first and checked after the cleanup. An ASSERT
    // in between would return early and leave the folders behind for the next run.
    const int32_t result = save(runtimePath);
    const std::vector<std::string> entries = fileEntries(wideRuntimePath);
    const std::string content = readBytes(wideRuntimePath);
    // With an error code, remove_all() does not throw, so a failed cleanup cannot hide the result
    // of the save.
    std::error_code ignored;
    std::filesystem::remove_all(vendorFolder, ignored);

    ASSERT_EQ(result, 0);
    EXPECT_EQ(content, "AUTO_UPDATE=Enable\r\n");
    if (systemKeepsRights)
        EXPECT_EQ(entries, runtimeFileEntries());
    else
        std::cout << "note: this system does not keep file access lists; read back " << ::testing::PrintToString(entries)
                  << "\n";
}

TEST_F(RuntimeFile, ExistingFileIsRewrittenInPlaceAndKeepsItsRights) {
    const std::wstring path = widePathOf("kept.cfg");
    // The old content is longer than the new, so leftover bytes would show if the file were not
    // truncated. The rights differ from those of a new file, so applying the defaults would show
    // as well.
    ASSERT_TRUE(createWithRights(path, L"D:P(A;;FA;;;WD)(A;;FR;;;BU)", "OLD=content that is longer\r\n"));
    const std::vector<std::string> rightsBefore = fileEntries(path);
    const std::string identityBefore = fileIdentity(path);

    ASSERT_EQ(load("NEW=1"), 0);
    ASSERT_EQ(save(pathOf("kept.cfg")), 0);
    EXPECT_EQ(readBytes(path), "NEW=1\r\n");
    // Deleting the file and creating another in its place could give the right content, but the
    // identity would normally change.
    EXPECT_EQ(fileIdentity(path), identityBefore);
    EXPECT_EQ(fileEntries(path), rightsBefore);
}

TEST_F(RuntimeFile, RelativePathsAreSavedAndLoadedFromTheCurrentDirectory) {
    std::filesystem::current_path(folder_);
    ASSERT_EQ(load("A=1"), 0);
    // The folder "sub" does not exist yet. The save resolves the path against the current
    // directory, drops the '.' step and creates the folder.
    ASSERT_EQ(save("sub\\.\\rel.cfg"), 0);
    EXPECT_EQ(readBytes(widePathOf("sub\\rel.cfg")), "A=1\r\n");
    settings_impl::Context* reread = api.createContext();
    // Loading resolves its path in the same way: sub\..\sub\rel.cfg leads to the file just saved.
    EXPECT_EQ(api.loadFile(reread, "sub\\..\\sub\\rel.cfg", nullptr, nullptr, 1, 0), 0);
    api.destroyContext(reread);
}

TEST_F(RuntimeFile, SaveFailureCodes) {
    writeBytes(widePathOf("plain-file"), "x");
    std::filesystem::create_directory(folder_ / L"folder.cfg");
    writeBytes(widePathOf("busy.cfg"), "R=1\r\n");
    // Another handle that lets others read but not write.
    const HANDLE busy = CreateFileW(widePathOf("busy.cfg").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    // If this handle could not be opened, the file would not be busy and the save to it would
    // succeed, so the test stops here.
    ASSERT_NE(busy, INVALID_HANDLE_VALUE);
    ASSERT_EQ(load("A=1"), 0);

    // The first three cases fail at the file system and the others at the path itself. 311 can
    // therefore come from either stage.
    const struct {
        std::string path;
        int32_t code;
    } cases[] = {
        {pathOf("plain-file\\sub\\x.cfg"), 311},  // a folder on the way is a file
        {pathOf("folder.cfg"), 304},              // the file is a folder
        {pathOf("busy.cfg"), 304},                // opens for reading, but not for writing
        {pathOf("a\\CON\\x.cfg"), 311},
        {pathOf("a?.cfg"), 311},
        {"C:\\..\\x.cfg", 311},
        {pathOf(std::string(260, 'a')), 310},
        {"C:\\bad\xFF.cfg", 312},
    };
    for (const auto& c : cases) EXPECT_EQ(save(c.path), c.code) << c.path;
    CloseHandle(busy);
    // The refused save must not have touched the file: opening it for writing failed before
    // anything was truncated.
    EXPECT_EQ(readBytes(widePathOf("busy.cfg")), "R=1\r\n");
}

TEST_F(RuntimeFile, LoadFileCodes) {
    std::filesystem::create_directory(folder_ / L"folder.cfg");
    writeBytes(widePathOf("notplain.cfg"), "A=\xFF");
    // This is 1024 * 1024 bytes, a length that is already refused with 315.
    writeBytes(widePathOf("long.cfg"), std::string(1048576, '#'));
    // The faulty line B is the fourth, since the empty line and the comment count too. It has
    // index 3 when counted from zero, which is the number expected below.
    writeBytes(widePathOf("malformed.cfg"), "A=1\r\n\r\n# c\r\nB\r\n");
    const struct {
        std::string path;
        int32_t code;
    } cases[] = {
        {pathOf("missing.cfg"), 304}, {pathOf("folder.cfg"), 304},    {pathOf("notplain.cfg"), 314},
        {pathOf("long.cfg"), 315},    {pathOf("malformed.cfg"), 313}, {"C:\\..\\x.cfg", 311},
        {"C:\\a\\LPT1", 311},        {pathOf(std::string(300, 'b')), 310},
    };
    for (const auto& c : cases) EXPECT_EQ(api.loadFile(context, c.path.c_str(), nullptr, nullptr, 1, 0), c.code) << c.path;
    // With 0 as the fifth argument the call still returns 313, but the line that was valid is
    // kept, so A can be read afterwards.
    EXPECT_EQ(api.loadFile(context, pathOf("malformed.cfg").c_str(), nullptr, nullptr, 0, 0), 313);
    EXPECT_THAT(errorLines(), ElementsAre(3u));
    EXPECT_EQ(readString("A"), "1");
}

}  // namespace
