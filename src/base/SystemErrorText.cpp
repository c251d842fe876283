/*
 * Turns Windows error codes and HRESULTs into one-line texts. makeSystemErrorMessage finds the
 * module that holds the failed function, so that systemMessageText can search that module's
 * messages as well as the system's, and joins the result to the caller's prefix.
 */
#include "SystemErrorText.h"

#include <cstdio>

#include "Logger.h"
#include "MessageJoin.h"
#include "Tstrings.h"

namespace {

// Frees what FormatMessage allocated.
class LocalMemory {
public:
    LocalMemory() = default;
    ~LocalMemory() { if (memory_) LocalFree(memory_); }
    LocalMemory(const LocalMemory&) = delete;
    LocalMemory& operator=(const LocalMemory&) = delete;
    wchar_t** receiver() { return &memory_; }
    const wchar_t* get() const { return memory_; }

private:
    wchar_t* memory_ = nullptr;
};

}  // namespace

std::string systemMessageText(DWORD code, HMODULE module) {
    // Inserts are ignored because no arguments are passed for placeholders such as %1.
    DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    if (module) flags |= FORMAT_MESSAGE_FROM_HMODULE;
    LocalMemory buffer;
    // With ALLOCATE_BUFFER the function stores a pointer to its own buffer, so the address of the
    // pointer is passed under a cast.
    const DWORD length = FormatMessageW(flags, module, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                        reinterpret_cast<wchar_t*>(buffer.receiver()), 0, nullptr);
    if (length == 0 || !buffer.get()) return "No description available";
    std::wstring text(buffer.get(), length);
    // Line breaks become blanks, then trailing blanks and periods go, as the text ends up in
    // brackets: "Access is denied.\r\n" gives "Access is denied".
    for (wchar_t& c : text)
        if (c < 32) c = L' ';
    while (!text.empty() && (text.back() == L' ' || text.back() == L'.' || text.back() < 32)) text.pop_back();
    return tstrings::toUtf8(text);
}

std::string systemErrorText(DWORD code, HMODULE module) {
    return "system error " + std::to_string(code) + " (" + systemMessageText(code, module) + ")";
}

std::string comErrorText(HRESULT result) {
    // A wrapped Win32 error is looked up by its own code: 0x80070005 gives 5. Others are looked up
    // whole.
    const DWORD code = HRESULT_FACILITY(result) == FACILITY_WIN32 ? HRESULT_CODE(result) : static_cast<DWORD>(result);
    char number[16];
    std::snprintf(number, sizeof(number), "0x%08X", static_cast<unsigned>(result));
    return std::string("COM error ") + number + " (" + systemMessageText(code) + ")";
}

std::string makeSystemErrorMessage(const char* kind, DWORD code, const void* functionAddress,
                                   const std::string& prefix) {
    std::string part = std::string(kind ? kind : "Some error") + " [" + std::to_string(code) + "]";
    // Without an address the message has only the number, as in "System error [5]".
    if (functionAddress) {
        HMODULE module = nullptr;
        // The address is passed in place of a module name, and the reference count stays
        // unchanged, so there is nothing to free.
        if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                static_cast<const wchar_t*>(functionAddress), &module)) {
            char address[32];
            std::snprintf(address, sizeof(address), "%p", functionAddress);
            QRT_LOG_WARNING("GetModuleHandleEx() failed for " << address << " address.");
            module = nullptr;
        }
        part += "(" + systemErrorText(code, module) + ")";
    }
    return joinMessages(prefix, part);
}
