#pragma once

#include <string>

#include "PageView.h"

namespace ui {

// What every HTML dialog of the process shares: the locale its pages show and where pages are
// found. The process-wide settings are made on first use; a test may make its own.
struct UISettings {
    // One of the installer's locale names ("en", "de", ..., "pt_BR", "zh_TW").
    std::string locale;
    // Replaces the default base address of the pages when not empty.
    std::string baseUrl;
    // How long a dialog waits for its page to load before it gives up.
    unsigned long pageLoadTimeoutMs = 60000;
    // Makes the control that shows the page; empty means the system's WebBrowser control.
    PageViewFactory viewFactory;

    // The default locale and no base address override.
    static const UISettings& processWide();
    // The res:// address of this program's own resources ("res://C:%5C...%5Csetup.exe/").
    static std::string defaultBaseUrl();
};

}  // namespace ui
