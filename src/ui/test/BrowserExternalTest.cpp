// window.external as the page's script engine sees it: IDispatch calls with real variants.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "RecordingHandler.h"
#include "system/ComPtr.h"
#include "system/ComVariant.h"
#include "system/test/LogTail.h"
#include "ui/BrowserControl.h"
#include "ui/BrowserWindow.h"
#include "ui/UISettings.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using uitest::RecordingHandler;

// Arguments in the script's order; kept as the call's array wants them (last first).
struct Arguments {
    // Owns the strings that the array from reversed() points to.
    std::vector<ComVariant> values;

    Arguments& text(const wchar_t* value) {
        values.push_back(ComVariant::fromString(value));
        return *this;
    }
    Arguments& boolean(bool value) {
        ComVariant v;
        v.get()->vt = VT_BOOL;
        // VARIANT_TRUE is -1, not 1, so a C++ bool cannot be stored as it is.
        v.get()->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
        values.push_back(v);
        return *this;
    }
    Arguments& number(long value) {
        ComVariant v;
        v.get()->vt = VT_I4;
        v.get()->lVal = value;
        values.push_back(v);
        return *this;
    }
    // A script's null, which notify refuses as a type mismatch.
    Arguments& null() {
        ComVariant v;
        v.get()->vt = VT_NULL;
        values.push_back(v);
        return *this;
    }
    // The copies are shallow: a string's BSTR still belongs to `values`, so the array must not
    // outlive this object and its elements must not be cleared.
    std::vector<VARIANT> reversed() const {
        std::vector<VARIANT> array;
        for (auto it = values.rbegin(); it != values.rend(); ++it) array.push_back(*it->get());
        return array;
    }
};

// What one Invoke gave back. The result starts as a failure, so a call that never ran cannot pass
// for S_OK, and the argument index starts at a number no call here reaches, so a 1 read later was
// written by Invoke.
struct Outcome {
    HRESULT result = E_UNEXPECTED;
    ComVariant value;
    UINT argumentError = 12345;
};

// The page's window.external of a control that shows a page for `handler`; each call runs on
// the UI thread, as the script engine's would.
class ExternalFixture : public ::testing::Test {
protected:
    // Loads a page first because the control exists only once the window has been loaded, then
    // goes the way a browser does: from the client site to IDocHostUIHandler, and from there to
    // the external object.
    void SetUp() override {
        window.load(ui::UISettings::defaultBaseUrl() + "probe.html", &handler);
        window.getThread().execute([&] {
            ComPtr<IDocHostUIHandler> site;
            auto* control = dynamic_cast<ui::BrowserControl*>(window.getControl());
            ASSERT_TRUE(SUCCEEDED(static_cast<IOleClientSite*>(control)->QueryInterface(IID_IDocHostUIHandler, site.receive())));
            ASSERT_TRUE(SUCCEEDED(site->GetExternal(reinterpret_cast<IDispatch**>(external.receive()))));
        });
        // An ASSERT inside the lambda leaves only the lambda, so this one is needed to stop SetUp
        // when no external object came back.
        ASSERT_TRUE(external);
    }
    // The reference was taken on the UI thread and is given back there, while the window is still
    // alive; left to the member's destructor, the release would happen on the test's thread.
    void TearDown() override {
        window.getThread().execute([&] { external.reset(); });
    }

    // The HRESULT is dropped and only the id is read: an unknown name shows as DISPID_UNKNOWN,
    // while 0, which is no method's id, would mean that nothing was written.
    DISPID idOf(const wchar_t* name) {
        DISPID id = 0;
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        window.getThread().execute([&] { external->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id); });
        return id;
    }

    // Looks the name up, then invokes it with any flags and named arguments, so that tests can
    // also send malformed calls. Execute returns only after the action has run, which lets the
    // lambda use this method's locals by reference.
    Outcome call(const wchar_t* name, const Arguments& arguments, WORD flags = DISPATCH_METHOD,
                 std::vector<DISPID> named = {}) {
        Outcome outcome;
        const DISPID id = idOf(name);
        // Borrows the strings of `arguments`; a temporary passed by the caller lives until the
        // whole call expression ends, so they stay valid during Invoke.
        std::vector<VARIANT> array = arguments.reversed();
        DISPPARAMS parameters = {array.empty() ? nullptr : array.data(), named.empty() ? nullptr : named.data(),
                                 static_cast<UINT>(array.size()), static_cast<UINT>(named.size())};
        window.getThread().execute([&] {
            outcome.result = external->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters,
                                              outcome.value.receive(), nullptr, &outcome.argumentError);
        });
        return outcome;
    }

    // Leaves out the calls about loading, such as navigation errors, which arrive at times the
    // test does not control and would upset the counts.
    std::vector<RecordingHandler::Call> pageCalls() {
        std::vector<RecordingHandler::Call> calls;
        for (const auto& c : handler.calls())
            if (c.name == "onEvent" || c.name == "setWindowProp") calls.push_back(c);
        return calls;
    }

    // Declared before the window so that it is destroyed after it: the window keeps a pointer to
    // this handler from load on.
    RecordingHandler handler;
    ui::BrowserWindow window;
    ComPtr<IDispatch> external;
};

// The ids matter beyond this test, as others pass 1, 2 and 6 to Invoke directly. Names are matched
// with their case, although many Automation objects ignore it.
TEST_F(ExternalFixture, NamesAreTheFiveMethodsExactly) {
    EXPECT_EQ(idOf(L"getLocale"), 1);
    EXPECT_EQ(idOf(L"notify"), 2);
    EXPECT_EQ(idOf(L"log"), 3);
    EXPECT_EQ(idOf(L"setWindowProp"), 4);
    EXPECT_EQ(idOf(L"delay"), 5);
    EXPECT_EQ(idOf(L"Notify"), DISPID_UNKNOWN);
    EXPECT_EQ(idOf(L"notify2"), DISPID_UNKNOWN);
}

TEST_F(ExternalFixture, GetLocaleAnswersTheHandlersLocale) {
    // Set after SetUp has loaded the page, so the answer must come from the handler at the time of
    // the call.
    handler.locale = "pt_BR";
    Outcome outcome = call(L"getLocale", Arguments());
    EXPECT_EQ(outcome.result, S_OK);
    // Must stop the test on another type, since bstrVal is a valid member of the union only for
    // VT_BSTR.
    ASSERT_EQ(outcome.value.type(), VT_BSTR);
    EXPECT_STREQ(outcome.value.get()->bstrVal, L"pt_BR");
}

TEST_F(ExternalFixture, NotifyAndSetWindowPropReachTheHandlerAsTexts) {
    EXPECT_EQ(call(L"notify", Arguments().boolean(true)).result, S_OK);
    // The escape checks the conversion from UTF-16 to UTF-8: U+00E9 must arrive as the two bytes
    // C3 A9.
    EXPECT_EQ(call(L"notify", Arguments().text(L"a").text(L"http://x/\u00e9")).result, S_OK);
    EXPECT_EQ(call(L"setWindowProp", Arguments().text(L"size").number(500).boolean(false)).result, S_OK);
    const auto calls = pageCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"True"}));
    EXPECT_EQ(calls[1].arguments, (std::vector<std::string>{"a", "http://x/\xc3\xa9"}));
    EXPECT_EQ(calls[2].name, "setWindowProp");
    // The property's name stays the first argument, and the script's order is back although the
    // array was sent last first.
    EXPECT_EQ(calls[2].arguments, (std::vector<std::string>{"size", "500", "False"}));
}

// An empty call still answers S_OK, so the page's script sees no error; the log line is the only
// trace.
TEST_F(ExternalFixture, CallsWithoutArgumentsAreLoggedAndChangeNothing) {
    LogTail log;
    EXPECT_EQ(call(L"notify", Arguments()).result, S_OK);
    EXPECT_EQ(call(L"setWindowProp", Arguments()).result, S_OK);
    EXPECT_TRUE(pageCalls().empty());
    const std::string text = log.text();
    EXPECT_THAT(text, HasSubstr("external.notify: no parameters specified"));
    EXPECT_THAT(text, HasSubstr("external.setWindowProp: no parameters specified"));
    EXPECT_THAT(text, HasSubstr("(ui::BrowserControl::BrowserExternal::Invoke)"));
}

// The first argument is the level only if it matches exactly, and then it is left out of the
// message. Otherwise the level is ERROR and the arguments are all joined: "info" and "x" give
// "ERROR: infox".
TEST_F(ExternalFixture, LogLevelsAreExactWords) {
    struct Case {
        Arguments arguments;
        const char* line;
    };
    const Case cases[] = {
        {Arguments().text(L"INFO").text(L"a").text(L"b"), "INFO: ab"},
        {Arguments().text(L"a1").text(L"b1"), "ERROR: a1b1"},
        {Arguments(), "ERROR: empty message"},
        {Arguments().text(L"info").text(L"x"), "ERROR: infox"},
        {Arguments().text(L"WARNING").number(7).boolean(true), "WARNING: 7True"},
        {Arguments().text(L"TRACE").text(L"t"), "TRACE: t"},
    };
    for (const Case& c : cases) {
        LogTail log;
        EXPECT_EQ(call(L"log", c.arguments).result, S_OK);
        EXPECT_THAT(log.text(), HasSubstr(c.line));
        EXPECT_THAT(log.text(), HasSubstr("(ui::BrowserControl::BrowserExternal::log)"));
    }
}

TEST_F(ExternalFixture, DelaySleepsItsMillisecondsAndRefusesOtherTexts) {
    DWORD started = GetTickCount();
    EXPECT_EQ(call(L"delay", Arguments().text(L"120")).result, S_OK);
    // Allows 100 for a sleep of 120, as GetTickCount advances in steps of some 10 to 16 ms and can
    // show less than the time slept.
    EXPECT_GE(GetTickCount() - started, 100u);

    LogTail log;
    started = GetTickCount();
    EXPECT_EQ(call(L"delay", Arguments().text(L"abc")).result, S_OK);
    // Taken as an unsigned count, -5 would be 4294967291 ms, about 49 days.
    EXPECT_EQ(call(L"delay", Arguments().number(-5)).result, S_OK);  // not "forever"
    EXPECT_LT(GetTickCount() - started, 60000u);  // only tells "forever" from "not at all"
    EXPECT_THAT(log.text(), HasSubstr("ERROR: cannot get parameter value (abc): "));
}

// The UI thread sleeps for the page: a long ask is cut to the longest sleep of one call.
TEST_F(ExternalFixture, DelayIsCutToItsLongestSleep) {
    LogTail log;
    const DWORD started = GetTickCount();
    EXPECT_EQ(call(L"delay", Arguments().text(L"600000")).result, S_OK);
    const DWORD slept = GetTickCount() - started;
    // Below the 1000 ms of the cut by a margin for the coarse tick count, yet high enough to show
    // that the call did sleep.
    EXPECT_GE(slept, 900u);
    EXPECT_LT(slept, 60000u);  // guard: the ask was ten minutes
    EXPECT_THAT(log.text(), HasSubstr("WARNING: delay of 600000 ms cut to 1000 ms"));
}

TEST_F(ExternalFixture, TheCallsFormIsCheckedBeforeAnythingRuns) {
    // A property read of a method name is refused, although the name and argument are good.
    EXPECT_EQ(call(L"notify", Arguments().text(L"next"), DISPATCH_PROPERTYGET).result, E_FAIL);
    EXPECT_EQ(call(L"notify", Arguments().text(L"next"), DISPATCH_METHOD, {DISPID_PROPERTYPUT}).result,
              DISP_E_NONAMEDARGS);
    Outcome mismatch = call(L"notify", Arguments().text(L"next").null().text(L"z"));
    EXPECT_EQ(mismatch.result, DISP_E_TYPEMISMATCH);
    EXPECT_EQ(mismatch.argumentError, 1u);  // the second argument sits in the middle of the array
    // Tells the two ways of counting apart, which the middle argument above cannot: in the
    // script's order the null is number 0, in the array {"y", null} it is number 1.
    Outcome first = call(L"notify", Arguments().null().text(L"y"));
    EXPECT_EQ(first.argumentError, 1u);  // the first of two sits last
    EXPECT_TRUE(pageCalls().empty());

    Outcome unknown;
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    // The neighbours of the valid range 1 to 5, and -1, which is DISPID_UNKNOWN, the id that an
    // unknown name gets.
    for (DISPID id : {0, 6, -1}) {
        window.getThread().execute([&] {
            unknown.result = external->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
        });
        EXPECT_EQ(unknown.result, DISP_E_MEMBERNOTFOUND) << id;
    }
}

TEST_F(ExternalFixture, HasNoTypeInformationAndOnlyDispatchFaces) {
    // Starts at a value other than 0, so the 0 expected below proves that the call wrote it.
    UINT count = 7;
    ComPtr<IUnknown> other;
    window.getThread().execute([&] {
        external->GetTypeInfoCount(&count);
        // The control itself is an IOleClientSite, so this refusal shows that the external object
        // does not pass queries on to it.
        EXPECT_EQ(external->QueryInterface(IID_IOleClientSite, other.receive()), E_NOINTERFACE);
        ITypeInfo* info = nullptr;
        EXPECT_EQ(external->GetTypeInfo(0, 0, &info), E_FAIL);
    });
    EXPECT_EQ(count, 0u);
}

// A control that shows no page for anyone answers "en" and passes events nowhere.
TEST(BrowserExternalWithoutHandler, AnswersEnglishAndDropsEvents) {
    // Created directly, with no window and no openUrl, so it has no handler; the calls below also
    // run on the test's own thread.
    ui::BrowserControl* control = new ui::BrowserControl();
    ComPtr<IDispatch> external;
    ComPtr<IDocHostUIHandler> site;
    ASSERT_EQ(static_cast<IOleClientSite*>(control)->QueryInterface(IID_IDocHostUIHandler, site.receive()), S_OK);
    ASSERT_EQ(site->GetExternal(reinterpret_cast<IDispatch**>(external.receive())), S_OK);
    ComVariant value;
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    // Id 1 is getLocale, and 2 further down is notify.
    EXPECT_EQ(external->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, value.receive(), nullptr, nullptr), S_OK);
    ASSERT_EQ(value.type(), VT_BSTR);
    EXPECT_STREQ(value.get()->bstrVal, L"en");
    LogTail log;
    // The same empty notify is logged when a handler is there; here it succeeds silently.
    EXPECT_EQ(external->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), S_OK);
    EXPECT_THAT(log.text(), Not(HasSubstr("no parameters specified")));  // nothing to tell without a handler
    // Both references go before destroy(), which gives back the creator's reference; that is why
    // nothing here deletes the control.
    external.reset();
    site.reset();
    control->destroy();
}

}  // namespace
