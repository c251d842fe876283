// Every wizard page in the language the system picks for this process: run once per language by
// the test list, with LC_ALL set to that language's locale and QRT_EXPECT_LOCALE to its name, and
// again on screens of other dots per inch (QRT_EXPECT_DPI, in a prefix of that DPI).
// Each page is created for real, by its own class, and every text it shows is measured with the
// font the page really draws it with against the size of its control; no two of the controls
// that show a text or take a click may overlap.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/Tstrings.h"
#include "base/Prompts.h"
#include "config/InstallConfigData.h"
#include "locale/Locale.h"
#include "resource.h"
#include "wizard/CChangeFolder.h"
#include "wizard/CQuorPluginDialog.h"
#include "wizard/CRestoreSecurityDialog.h"
#include "wizard/CSetupComplete.h"
#include "wizard/CSetupCompleteError.h"
#include "wizard/CSetupProgressDialog.h"
#include "wizard/CWelcomeDialog.h"
#include "wizard/test/ControlTextFit.h"

namespace {

// Configuration errors are only logged here.
Prompts& quietPrompts() {
    static SilentPrompts quiet;
    return quiet;
}

std::string expectedLocale() {
    const char* name = std::getenv("QRT_EXPECT_LOCALE");
    return name ? name : "en";
}

int expectedDpi() {
    const char* dpi = std::getenv("QRT_EXPECT_DPI");
    return dpi ? std::atoi(dpi) : 96;
}

// What a failure names: the language, the screen's DPI and the template.
std::string where(int templateId) {
    return expectedLocale() + " at " + std::to_string(expectedDpi()) + " DPI, template " + std::to_string(templateId);
}

// The language the resources of each locale are written in: the neutral language where one
// resource serves every country of it, the exact one where the locale is a country's.
WORD resourceLanguage(const std::string& locale) {
    static const std::map<std::string, WORD> languages = {
        {"en", 1033}, {"de", 7},     {"es", 10},    {"fr", 12},    {"it", 16},    {"sv", 29},
        {"ja", 1041}, {"ko", 1042},  {"pt_BR", 1046}, {"zh_CN", 2052}, {"zh_TW", 1028}};
    return languages.at(locale);
}

BOOL CALLBACK collectTemplate(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
    if (IS_INTRESOURCE(name)) {
        reinterpret_cast<std::vector<int>*>(found)->push_back(static_cast<int>(reinterpret_cast<ULONG_PTR>(name)));
    }
    return TRUE;
}

std::vector<int> dialogTemplates(HMODULE module) {
    std::vector<int> ids;
    EnumResourceNamesW(module, RT_DIALOG, collectTemplate, reinterpret_cast<LONG_PTR>(&ids));
    return ids;
}

// The text of string `id` as stored in one language's table, read without the system's choice.
std::wstring storedString(HMODULE module, unsigned id, WORD language) {
    const HRSRC block = FindResourceExW(module, RT_STRING, MAKEINTRESOURCEW(id / 16 + 1), language);
    if (!block) return L"<no block>";
    const auto* entry = static_cast<const WCHAR*>(LockResource(LoadResource(module, block)));
    for (unsigned index = 0; index < id % 16; ++index) entry += 1 + *entry;
    return std::wstring(entry + 1, *entry);
}

// Dispatches this thread's pending messages.
void pumpPending() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Returns once `window` has handled what was pending and painted itself and its controls: the
// paint is sent, also to a page on a thread of its own, and done when the call returns.
void settle(HWND window) {
    pumpPending();
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    pumpPending();
}

// A page shown for measuring: the window, and what ends it.
struct ShownPage {
    HWND window = nullptr;
    std::function<void()> close;
};

using PageFactory = std::function<ShownPage(HINSTANCE)>;

// A template whose page class has not been written yet, shown with the wizard's fonts as its
// pages use them: the bold title font (12 points, the larger title) for texts above the body
// band, the normal font for every other control.
class StandinPage : public WizardDialog {
public:
    StandinPage(HINSTANCE instance, int templateId) : WizardDialog(instance, templateId) {}

protected:
    BOOL onInitDialog() override {
        createBackgroundBrush();
        createFonts(12, false);
        RECT band = {};
        GetWindowRect(item(IDC_BODY_BAND), &band);
        for (HWND child = GetWindow(window(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            RECT area = {};
            GetWindowRect(child, &area);
            const bool title = area.bottom <= band.top + 1 && GetDlgCtrlID(child) != IDC_HEADER;
            SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(title ? titleFont() : normalFont()), TRUE);
        }
        return FALSE;
    }
    bool onCommand(int) override { return true; }
};

ShownPage showStandin(HINSTANCE instance, int templateId) {
    auto page = std::make_shared<StandinPage>(instance, templateId);
    const HWND window = page->createModeless(nullptr);
    return ShownPage{window, [page, window] { DestroyWindow(window); }};
}

// A page created modeless for measuring; `state` is what the page reads and writes while shown.
template <typename Page, typename... Args>
ShownPage showModeless(std::shared_ptr<void> state, Args&&... args) {
    auto page = std::make_shared<Page>(std::forward<Args>(args)...);
    const HWND window = page->createModeless(nullptr);
    return ShownPage{window, [page, state, window] { DestroyWindow(window); }};
}

SetupCompleteData completeData(bool restart) {
    SetupCompleteData data;
    data.showBack = true;
    data.showSecurityText = true;
    data.showVerifyText = !restart;
    data.showRestartBrowser = restart;
    data.firefoxRestart = restart;
    data.showWindowsRestart = true;
    return data;
}

// The templates whose page classes exist, each with the ways the page shows it (a page that
// shows other controls in other runs has one entry per run). Any other template is measured
// with the stand-in page.
std::map<int, std::vector<PageFactory>> pageFactories(const InstallConfigData& config) {
    std::map<int, std::vector<PageFactory>> factories;
    factories[IDD_WELCOME] = {[](HINSTANCE instance) {
        auto page = std::make_shared<CWelcomeDialog>(instance);
        page->changeFolder = true;
        const HWND window = page->createModeless(nullptr);
        return ShownPage{window, [page, window] { DestroyWindow(window); }};
    }};
    factories[IDD_CHANGE_FOLDER] = {[&config](HINSTANCE instance) {
        return showModeless<CChangeFolder>(nullptr, instance, config);
    }};
    factories[IDD_SETUP_PROGRESS] = {[](HINSTANCE instance) {
        const std::string mailbox = "QrtLayoutTest-" + std::to_string(GetCurrentProcessId());
        auto page = std::make_shared<CSetupProgressDialog>(instance, mailbox.c_str());
        if (!page->start()) return ShownPage{};
        // Shown by its own thread; the limit only guards against a hang.
        const ULONGLONG end = GetTickCount64() + 120000;
        while (!IsWindowVisible(page->window()) && GetTickCount64() < end) Sleep(20);
        return ShownPage{page->window(), [page] { page->stop(); }};
    }};
    for (const bool restart : {false, true}) {
        factories[IDD_SETUP_COMPLETE].push_back([restart](HINSTANCE instance) {
            auto data = std::make_shared<SetupCompleteData>(completeData(restart));
            return showModeless<CSetupComplete>(data, instance, *data);
        });
    }
    factories[IDD_SETUP_COMPLETE_ERROR] = {[](HINSTANCE instance) {
        auto page = std::make_shared<CSetupCompleteError>(instance);
        page->errorCode = 1603;
        const HWND window = page->createModeless(nullptr);
        return ShownPage{window, [page, window] { DestroyWindow(window); }};
    }};
    factories[IDD_QUOR_PLUGIN] = {[](HINSTANCE instance) { return showModeless<CQuorPluginDialog>(nullptr, instance); }};
    factories[IDD_RESTORE_SECURITY] = {[](HINSTANCE instance) {
        auto data = std::make_shared<RestoreSecurityData>();
        data->showBack = true;
        return showModeless<CRestoreSecurityDialog>(data, instance, *data);
    }};
    return factories;
}

TEST(WizardLayout, TheSystemPicksThisLanguagesResources) {
    const std::string locale = expectedLocale();
    ASSERT_EQ(Locale().getName(), locale) << "the locale the environment asked for";
    const HMODULE module = GetModuleHandleW(nullptr);
    const WORD language = resourceLanguage(locale);
    for (const int id : dialogTemplates(module))
        EXPECT_NE(nullptr, FindResourceExW(module, RT_DIALOG, MAKEINTRESOURCEW(id), language))
            << "template " << id << " in language " << language;
    // What the ordinary string function returns is this language's text, not English.
    wchar_t loaded[256] = {};
    LoadStringW(module, IDS_SETUP_CAPTION, loaded, 256);
    EXPECT_EQ(storedString(module, IDS_SETUP_CAPTION, language), loaded);
}

// The screen of this run has the DPI its prefix was made with, for this process and for the
// pages' fonts: a prefix that lost its setting would measure every page at 96 again.
TEST(WizardLayout, TheScreenHasTheDpiAskedFor) {
    const HDC screen = GetDC(nullptr);
    ASSERT_NE(nullptr, screen);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(expectedDpi(), dpi);
}

TEST(WizardLayout, EveryTextFitsItsControlAndNoControlsOverlap) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    InstallConfigData config(instance, quietPrompts());
    const auto factories = pageFactories(config);
    const std::vector<int> templates = dialogTemplates(instance);
    ASSERT_FALSE(templates.empty());
    for (const int id : templates) {
        const auto factory = factories.find(id);
        std::vector<PageFactory> ways;
        if (factory == factories.end()) {
            std::printf("template %d: no page class here, measured with the stand-in page\n", id);
            ways.push_back([id](HINSTANCE module) { return showStandin(module, id); });
        } else {
            ways = factory->second;
        }
        for (const PageFactory& show : ways) {
            ShownPage page = show(instance);
            ASSERT_NE(nullptr, page.window) << where(id) << " could not be shown, error " << GetLastError();
            // A template made hidden (its page is shown by its caller) is shown here: the controls
            // of a hidden window count as hidden, and none of them would be measured.
            if (!IsWindowVisible(page.window)) ShowWindow(page.window, SW_SHOWNA);
            settle(page.window);
            const std::vector<ControlTextFit> fits = measureControls(page.window);
            for (const ControlTextFit& fit : fits) EXPECT_TRUE(fit.fits()) << where(id) << ": " << fit.describe();
            for (const auto& pair : overlappingControls(fits))
                ADD_FAILURE() << where(id) << ": " << pair.first.describe() << " overlaps " << pair.second.describe();
            page.close();
            pumpPending();
        }
    }
}

}  // namespace
