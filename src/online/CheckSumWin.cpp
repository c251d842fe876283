#include "online/CheckSum.h"

#include <windows.h>
#include <wincrypt.h>

#include <algorithm>

#include "base/Logger.h"
#include "base/SystemErrorText.h"
#include "base/Tstrings.h"
#include "system/WinAutoHandle.h"

namespace {

const DWORD kBlockSize = 2048;
const DWORD kSha256Size = 32;

void logFailure(const std::string& what) {
    const DWORD error = GetLastError();
    QRT_LOG_ERROR(what << " failed with " << systemMessageText(error));
}

// A verification-only context of the RSA-AES provider with one SHA-256 hash.
class Sha256 {
public:
    Sha256() {
        if (!CryptAcquireContextW(&provider_, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT)) {
            provider_ = 0;
            logFailure("CryptAcquireContext");
        } else if (!CryptCreateHash(provider_, CALG_SHA_256, 0, 0, &hash_)) {
            hash_ = 0;
            logFailure("CryptCreateHash");
        }
    }
    ~Sha256() {
        if (hash_) CryptDestroyHash(hash_);
        if (provider_) CryptReleaseContext(provider_, 0);
    }
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    bool ready() const { return hash_ != 0; }
    bool add(const char* data, DWORD size) {
        if (CryptHashData(hash_, reinterpret_cast<const BYTE*>(data), size, 0)) return true;
        logFailure("CryptHashData");
        return false;
    }
    bool digest(std::string& text) {
        std::vector<uint8_t> value(kSha256Size);
        DWORD size = kSha256Size;
        if (!CryptGetHashParam(hash_, HP_HASHVAL, value.data(), &size, 0)) {
            logFailure("CryptGetHashParam");
            return false;
        }
        value.resize(size);
        text = hexDigest(value);
        return true;
    }

private:
    HCRYPTPROV provider_ = 0;
    HCRYPTHASH hash_ = 0;
};

// Shared for reading only: nobody can change the file while it is hashed (and read).
AutoFileHandle openForHashing(const std::string& fileName) {
    AutoFileHandle file(CreateFileW(tstrings::toUtf16(fileName).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) logFailure(tstrings::format("Error opening file \"%s\"", fileName.c_str()));
    return file;
}

// Hashes the file to its end (or its first read error); keeps the bytes when `contents` is given.
bool hashFile(HANDLE file, std::string& digest, std::vector<char>* contents, size_t maxSize) {
    Sha256 hash;
    if (!hash.ready()) return false;
    bool ok = true;
    char block[kBlockSize];
    DWORD read = 0;
    while (ReadFile(file, block, kBlockSize, &read, nullptr) && read > 0) {
        if (contents) {
            if (contents->size() + read > maxSize) {
                QRT_LOG_ERROR("File is larger than " << maxSize << " bytes");
                return false;
            }
            contents->insert(contents->end(), block, block + read);
        }
        if (!hash.add(block, read)) {
            ok = false;
            break;
        }
    }
    return hash.digest(digest) && ok;
}

bool matches(const std::string& fileName, const std::string& expected, const std::string& digest) {
    if (digest == expected) return true;
    QRT_LOG_ERROR(tstrings::format("Checksum verification for \"%s\" file failed: expected=[%s]; actual=[%s]; algorithm=%d.",
                                   fileName.c_str(), expected.c_str(), digest.c_str(), static_cast<int>(CALG_SHA_256)));
    return false;
}

}  // namespace

bool getCheckSum(const std::string& fileName, std::string& digest) {
    AutoFileHandle file = openForHashing(fileName);
    return file && hashFile(file.get(), digest, nullptr, 0);
}

bool verifyCheckSum(const std::string& fileName, const std::string& expected) {
    std::string digest;
    return getCheckSum(fileName, digest) && matches(fileName, expected, digest);
}

bool verifyCheckSumOfBytes(const std::vector<char>& bytes, const std::string& name, const std::string& expected) {
    Sha256 hash;
    std::string digest;
    for (size_t at = 0; hash.ready() && at < bytes.size(); at += kBlockSize) {
        const DWORD size = static_cast<DWORD>(std::min<size_t>(kBlockSize, bytes.size() - at));
        if (!hash.add(bytes.data() + at, size)) return false;
    }
    return hash.ready() && hash.digest(digest) && matches(name, expected, digest);
}

bool verifyCheckSumAndRead(const std::string& fileName, const std::string& expected, std::vector<char>& contents,
                           size_t maxSize) {
    contents.clear();
    AutoFileHandle file = openForHashing(fileName);
    std::string digest;
    if (!file || !hashFile(file.get(), digest, &contents, maxSize) || !matches(fileName, expected, digest)) {
        contents.clear();
        return false;
    }
    return true;
}
