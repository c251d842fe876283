/*
 * Composes the text of an engine error from the caller's prefix, the numeric code and, where
 * available, the engine's own wording. The wording is optional: if it cannot be loaded or
 * converted, the reason is logged and the message still carries prefix and code.
 */
#include "msi/MsiError.h"

#include <windows.h>

#include "base/Logger.h"
#include "base/MessageJoin.h"
#include "base/SystemErrorText.h"
#include "base/Tstrings.h"
#include "locale/StringResource.h"
#include "system/WinAutoHandle.h"

namespace msi {
namespace {

std::string makeMessage(unsigned code, const std::string& prefix) {
    std::string part = "MSI error [" + std::to_string(code) + "]";
    const wchar_t* const library = L"msimsg.dll";
    // Loaded as data only, so no code of the library runs; the handle must stay open while the
    // string is read.
    AutoModule messages(LoadLibraryExW(library, nullptr, LOAD_LIBRARY_AS_DATAFILE));
    if (messages) {
        try {
            // Read as the resource it is: a missing string leaves the part as it is.
            size_t size = 0;
            // The size comes back in bytes, hence the division by two for UTF-16 units.
            const void* text = StringResource(code, messages.get()).getPtr(size);
            if (text && size) part += "(" + tstrings::toUtf8(std::wstring(static_cast<const wchar_t*>(text), size / 2)) + ")";
        } catch (const std::exception& error) {
            logCaughtException(error, SourceLocation{__FILE__, static_cast<unsigned>(__LINE__),
                                                     "msi::`anonymous-namespace'::makeMessage"});
        }
    } else {
        QRT_LOG_ERROR(tstrings::format("%s failed with %s", "LoadLibraryExW(msimsg.dll)",
                                       systemErrorText(GetLastError()).c_str()));
    }
    return joinMessages(prefix, part);
}

}  // namespace

Error::Error(unsigned code, const std::string& prefix) : code_(code), message_(makeMessage(code, prefix)) {}

}  // namespace msi
