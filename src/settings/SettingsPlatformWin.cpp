#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sddl.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "base/Logger.h"
#include "base/StrictUtf8.h"
#include "base/SystemErrorText.h"
#include "base/Tstrings.h"
#include "base/VekError.h"
#include "settings/ConfigPath.h"
#include "settings/Exception.h"
#include "settings/SettingsPlatform.h"
#include "system/FileUtils.h"
#include "system/HeldFolders.h"

namespace settings_platform {
namespace {

[[noreturn]] void failWithLastError(const char* call, int32_t code) {
    const DWORD error = GetLastError();
    QRT_LOG_ERROR(call << " failed with " << systemErrorText(error));
    QRT_THROW(settings::Exception(code));
}

struct HandleCloser {
    void operator()(HANDLE handle) const {
        if (handle && handle != INVALID_HANDLE_VALUE && !CloseHandle(handle))
            QRT_LOG_ERROR("CloseHandle failed with " << systemErrorText(GetLastError()));
    }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

struct LocalMemoryFreer {
    void operator()(void* memory) const { LocalFree(memory); }
};
template <class T>
using LocalMemory = std::unique_ptr<T, LocalMemoryFreer>;

struct StreamCloser {
    void operator()(FILE* stream) const { std::fclose(stream); }
};
using UniqueStream = std::unique_ptr<FILE, StreamCloser>;

// A C runtime descriptor that owns the system handle it was made from.
class CrtDescriptor {
public:
    explicit CrtDescriptor(int descriptor) : descriptor_(descriptor) {}
    CrtDescriptor(const CrtDescriptor&) = delete;
    CrtDescriptor& operator=(const CrtDescriptor&) = delete;
    ~CrtDescriptor() {
        if (descriptor_ >= 0) _close(descriptor_);
    }
    int get() const { return descriptor_; }
    // Closes now; false when the close failed (data may not have reached the file).
    bool close() {
        const int result = _close(descriptor_);
        descriptor_ = -1;
        return result == 0;
    }

private:
    int descriptor_;
};

// The process's user, as the token names it.
std::vector<BYTE> processUser() {
    HANDLE rawToken = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &rawToken))
        failWithLastError("OpenProcessToken", settings::kInvalidValue);
    const UniqueHandle token(rawToken);
    DWORD size = 0;
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    std::vector<BYTE> userBuffer(size ? size : 1);
    if (!GetTokenInformation(token.get(), TokenUser, userBuffer.data(), size, &size))
        failWithLastError("GetTokenInformation", settings::kInvalidValue);
    return userBuffer;
}

// Accounts of a domain (or of the machine's own account database) have SIDs of the form
// S-1-5-21-a-b-c-RID; LocalSystem (S-1-5-18) and the other built-in accounts have none.
bool hasAccountDomain(PSID user) {
    static const SID_IDENTIFIER_AUTHORITY kNtAuthority = SECURITY_NT_AUTHORITY;
    const SID_IDENTIFIER_AUTHORITY* authority = GetSidIdentifierAuthority(user);
    return std::memcmp(authority->Value, kNtAuthority.Value, sizeof(kNtAuthority.Value)) == 0 &&
           *GetSidSubAuthorityCount(user) >= 4 && *GetSidSubAuthority(user, 0) == SECURITY_NT_NON_UNIQUE;
}

// The string form of the Domain Users group of the user's account domain; empty when the user
// belongs to no account domain.
std::wstring accountDomainUsersSid(PSID user) {
    if (!IsValidSid(user)) {
        SetLastError(ERROR_INVALID_SID);
        failWithLastError("IsValidSid", settings::kInvalidValue);
    }
    if (!hasAccountDomain(user)) return std::wstring();
    BYTE domain[SECURITY_MAX_SID_SIZE];
    DWORD domainSize = sizeof(domain);
    if (!GetWindowsAccountDomainSid(user, domain, &domainSize))
        failWithLastError("GetWindowsAccountDomainSid", settings::kInvalidValue);
    BYTE group[SECURITY_MAX_SID_SIZE];
    DWORD groupSize = sizeof(group);
    if (!CreateWellKnownSid(WinAccountDomainUsersSid, domain, group, &groupSize))
        failWithLastError("CreateWellKnownSid", settings::kInvalidValue);
    LPWSTR rawText = nullptr;
    if (!ConvertSidToStringSidW(group, &rawText)) failWithLastError("ConvertSidToStringSidW", settings::kInvalidValue);
    const LocalMemory<wchar_t> text(rawText);
    return std::wstring(text.get());
}

// The runtime configuration file lives in ProgramData, where ordinary users may create folders:
// no folder on its path may be a link (see HeldFolders). Holds the folders of `path` from the
// root of its drive down to the one named by `folder`; a link there is refused with code 311.
DWORD holdFolders(const std::string& folder, HeldFolders& folders) {
    const DWORD held = folders.holdPath(tstrings::replaceAll(folder, "/", "\\"));
    if (held == HeldFolders::kLinkRefused) QRT_THROW(settings::Exception(settings::kPathInvalid));
    return held;
}

std::string folderOf(const settings_impl::ConfigPath& path) { return FileUtils::dirname(path.text()); }

}  // namespace

std::wstring toWide(const std::string& utf8) {
    if (utf8.empty()) return std::wstring();
    // Refused as the host build refuses it, whatever this system's conversion lets through.
    if (!strict_utf8::isValid(utf8)) QRT_THROW(settings::Exception(settings::kInternalError));
    const int length = static_cast<int>(utf8.size());
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
    if (size <= 0) failWithLastError("MultiByteToWideChar", settings::kInternalError);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, &wide[0], size) != size)
        failWithLastError("MultiByteToWideChar", settings::kInternalError);
    return wide;
}

std::string currentDirectory() {
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    for (;;) {
        const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (length == 0) failWithLastError("GetCurrentDirectoryW", settings::kInternalError);
        if (length < buffer.size()) return tstrings::toUtf8(std::wstring(buffer.data(), length));
        buffer.resize(length + 1);
    }
}

namespace {

std::string lookUpCommonAppDataFolder() {
    wchar_t folder[MAX_PATH + 1] = {};
    const HRESULT result = SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder);
    if (FAILED(result)) {
        QRT_LOG_ERROR("SHGetFolderPathW failed with " << comErrorText(result));
        QRT_THROW(settings::Exception(settings::kInternalError));
    }
    return tstrings::toUtf8(folder);
}

}  // namespace

// The machine's folder, the same for every configuration of the run: looked up once (a failed
// look-up raises and is tried again the next time).
std::string commonAppDataFolder() {
    static const std::string folder = lookUpCommonAppDataFolder();
    return folder;
}

std::unique_ptr<std::FILE, FileCloser> openForReading(const settings_impl::ConfigPath& path) {
    return std::unique_ptr<std::FILE, FileCloser>(_wfopen(path.wideText().c_str(), L"rb"), &std::fclose);
}

bool pathExists(const settings_impl::ConfigPath& path) {
    return GetFileAttributesW(path.wideText().c_str()) != INVALID_FILE_ATTRIBUTES;
}

void createFolder(const settings_impl::ConfigPath& path) {
    // Created in its held parent, so that nothing is made where a link in the path points.
    HeldFolders folders;
    DWORD result = holdFolders(folderOf(path), folders);
    if (result == ERROR_SUCCESS) result = folders.holdSub(FileUtils::basename(path.text()), true);
    if (result == HeldFolders::kLinkRefused) QRT_THROW(settings::Exception(settings::kPathInvalid));
    if (result == ERROR_SUCCESS) return;
    SetLastError(result);
    failWithLastError("CreateDirectoryW", settings::kPathInvalid);
}

bool rewriteExistingFile(const settings_impl::ConfigPath& path, const std::string& text) {
    HeldFolders folders;
    if (holdFolders(folderOf(path), folders) != ERROR_SUCCESS) return false;
    // Kept open, without delete sharing, while the file is rewritten by its name: the file that
    // was checked cannot be swapped for a link meanwhile.
    DWORD error = ERROR_SUCCESS;
    const AutoFileHandle checked = folders.openFile(FileUtils::basename(path.text()), 0,
                                                    FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                                                    FILE_ATTRIBUTE_NORMAL, nullptr, error);
    if (error == HeldFolders::kLinkRefused) QRT_THROW(settings::Exception(settings::kPathInvalid));
    if (!checked) return false;
    FILE* reading = _wfopen(path.wideText().c_str(), L"rt");
    if (!reading) return false;
    // The stream is reused for writing so the file itself, and with it its rights, stays.
    UniqueStream writing(_wfreopen(path.wideText().c_str(), L"wt", reading));
    if (!writing) QRT_THROW(settings::Exception(settings::kInvalidValue));
    if (std::fwrite(text.data(), 1, text.size(), writing.get()) != text.size())
        QRT_THROW(settings::Exception(settings::kWriteFailed));
    if (std::fclose(writing.release()) != 0) QRT_THROW(settings::Exception(settings::kWriteFailed));
    return true;
}

std::wstring fileRightsFor(PSID user) {
    const std::wstring domainUsers = accountDomainUsersSid(user);
    // Without an account domain there is no Domain Users group; everyone reads anyway.
    const std::wstring domainEntry = domainUsers.empty() ? std::wstring() : L"(A;;FR;;;" + domainUsers + L")";
    return L"D:(A;;FA;;;BA)" + domainEntry + L"(A;;FR;;;WD)";
}

std::wstring newFileRights() {
    const std::vector<BYTE> user = processUser();
    return fileRightsFor(reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid);
}

void createNewFile(const settings_impl::ConfigPath& path, const std::string& text) {
    // A new file is never created through a link in its own place; its folders are held.
    HeldFolders folders;
    if (holdFolders(folderOf(path), folders) != ERROR_SUCCESS)
        failWithLastError("CreateFileW", settings::kInvalidValue);
    const std::wstring rights = newFileRights();
    PSECURITY_DESCRIPTOR rawDescriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(rights.c_str(), SDDL_REVISION_1, &rawDescriptor,
                                                              nullptr))
        failWithLastError("ConvertStringSecurityDescriptorToSecurityDescriptorW", settings::kInvalidValue);
    const LocalMemory<void> descriptor(rawDescriptor);
    SECURITY_ATTRIBUTES attributes = {sizeof(attributes), descriptor.get(), FALSE};

    UniqueHandle file(CreateFileW(path.wideText().c_str(), GENERIC_READ | GENERIC_WRITE, 0, &attributes, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        file.release();
        failWithLastError("CreateFileW", settings::kInvalidValue);
    }
    const int rawDescriptorNumber = _open_osfhandle(reinterpret_cast<intptr_t>(file.get()), _O_TEXT);
    if (rawDescriptorNumber < 0) QRT_THROW(settings::Exception(settings::kInvalidValue));
    file.release();
    CrtDescriptor output(rawDescriptorNumber);
    const int written = _write(output.get(), text.data(), static_cast<unsigned>(text.size()));
    if (written < 0 || static_cast<size_t>(written) < text.size()) QRT_THROW(settings::Exception(settings::kWriteFailed));
    if (!output.close()) QRT_THROW(settings::Exception(settings::kWriteFailed));
}

}  // namespace settings_platform
