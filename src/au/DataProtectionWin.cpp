/*
 * Wraps the Windows data protection and Base64 functions in calls that take and return byte
 * vectors or strings. The protection pair gets output allocated by the system and copies it into a
 * vector before its owner frees it. The Base64 pair calls the system function twice, first for the
 * needed size and then for the data. A system call that reports failure ends in an exception
 * carrying the last error code.
 */
#include "DataProtection.h"

#include <windows.h>
#include <wincrypt.h>

#include <memory>
#include <stdexcept>

#include "base/VekError.h"

namespace au {

namespace {

// Fetches the error code before anything else, since building the message could make calls that
// overwrite it. `where` comes from the caller, so the exception names the place of the failed
// call.
[[noreturn]] void failWithLastError(const char* what, const SourceLocation& where) {
    const DWORD error = GetLastError();
    throwVekError(std::runtime_error(std::string(what) + " failed, sysError=" + std::to_string(error)), where);
}

// The output of the data protection functions, freed with LocalFree.
struct LocalBlob {
    DATA_BLOB blob{0, nullptr};
    ~LocalBlob() {
        // The pointer is still null when the system call delivered no output.
        if (blob.pbData) LocalFree(blob.pbData);
    }
    Bytes bytes() const { return Bytes(blob.pbData, blob.pbData + blob.cbData); }
};

// The blob only points into `data`, which must outlive the system call. DATA_BLOB has no const
// pointer, hence the cast; the functions only read their input.
DATA_BLOB inputBlob(const Bytes& data) {
    return DATA_BLOB{static_cast<DWORD>(data.size()), const_cast<BYTE*>(data.data())};
}

}  // namespace

Bytes protectData(const Bytes& plain, bool machine) {
    DATA_BLOB input = inputBlob(plain);
    LocalBlob output;
    const DWORD flags = CRYPTPROTECT_UI_FORBIDDEN | (machine ? CRYPTPROTECT_LOCAL_MACHINE : 0);
    if (!CryptProtectData(&input, nullptr, nullptr, nullptr, nullptr, flags, &output.blob))
        failWithLastError("encryption", QRT_HERE);
    return output.bytes();
}

Bytes unprotectData(const Bytes& protectedData) {
    DATA_BLOB input = inputBlob(protectedData);
    LocalBlob output;
    // The scope was fixed when the data was protected, so no machine flag is passed here.
    if (!CryptUnprotectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output.blob))
        failWithLastError("decryption", QRT_HERE);
    return output.bytes();
}

std::string binaryToBase64(const Bytes& data) {
    if (data.empty()) return std::string();
    const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
    DWORD length = 0;
    if (!CryptBinaryToStringA(data.data(), static_cast<DWORD>(data.size()), flags, nullptr, &length))
        failWithLastError("binary2string (phase1)", QRT_HERE);
    // The first call counts the terminating zero, the second reports the length without it: for
    // four bytes the buffer has 9 characters, of which 8 remain after the resize.
    std::string text(length, '\0');
    if (!CryptBinaryToStringA(data.data(), static_cast<DWORD>(data.size()), flags, &text[0], &length))
        failWithLastError("binary2string (phase2)", QRT_HERE);
    text.resize(length);  // without the terminating zero
    return text;
}

Bytes base64ToBinary(const std::string& text) {
    if (text.empty()) return Bytes();
    DWORD size = 0;
    if (!CryptStringToBinaryA(text.data(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64, nullptr, &size,
                              nullptr, nullptr))
        failWithLastError("string2binary (phase1)", QRT_HERE);
    Bytes data(size);
    if (!CryptStringToBinaryA(text.data(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64, data.data(), &size,
                              nullptr, nullptr))
        failWithLastError("string2binary (phase2)", QRT_HERE);
    // The second call has set `size` to the number of bytes really written.
    data.resize(size);
    return data;
}

}  // namespace au
