/*
 * Builds the shared settings and the default base address once each, in function-local statics
 * that later calls return by reference.
 */
#include "UISettings.h"

#include <windows.h>

#include "ResUrl.h"
#include "base/Tstrings.h"
#include "locale/Locale.h"

namespace ui {

const UISettings& UISettings::processWide() {
    static const UISettings settings = [] {
        UISettings made;
        made.locale = Locale().getName();
        return made;
    }();
    return settings;
}

std::string UISettings::defaultBaseUrl() {
    static const std::string url = [] {
        std::wstring path(MAX_PATH, L'\0');
        for (;;) {
            const DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
            // A cut path returns the buffer's full size, so only a smaller length is complete;
            // otherwise 260 grows to 520 and the call repeats.
            if (length < path.size()) {
                path.resize(length);
                break;
            }
            path.resize(path.size() * 2);
        }
        return resBaseUrl(tstrings::toUtf8(path));
    }();
    return url;
}

}  // namespace ui
