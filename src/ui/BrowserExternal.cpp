/*
 * Answers the calls a page makes on window.external through IDispatch. A caller turns a method
 * name into an id with GetIDsOfNames and passes that id to Invoke, which converts the arguments to
 * UTF-8 texts and hands them to call for dispatch. Events and window properties go on to the
 * WindowHandler the owning control has at that moment, and are dropped when it has none. An id is
 * a one-based position in the name table, so that table, its count and the MethodId enum must
 * change together.
 */
#include "BrowserExternal.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "WindowHandler.h"
#include "base/Logger.h"
#include "base/Tstrings.h"
#include "base/VekError.h"

namespace ui {

namespace {

const wchar_t* const kNames[] = {L"getLocale", L"notify", L"log", L"setWindowProp", L"delay"};
const DISPID kMethodCount = 5;

struct LevelWord {
    const char* word;
    int level;
};
const LevelWord kLevels[] = {{"TRACE", kLogTrace}, {"INFO", kLogInfo}, {"WARNING", kLogWarning}, {"ERROR", kLogError}};

// The call's arguments as UTF-8 texts, first argument first; false with the failing position
// (in the call's array, which holds the arguments last first) when one does not convert.
bool convertArguments(const DISPPARAMS& parameters, std::vector<std::string>& texts, UINT& failedPosition) {
    texts.assign(parameters.cArgs, std::string());
    for (UINT position = 0; position < parameters.cArgs; ++position) {
        VARIANT text;
        VariantInit(&text);
        // VARIANT_ALPHABOOL turns a boolean into a word, True or False, instead of -1 or 0.
        if (FAILED(VariantChangeType(&text, &parameters.rgvarg[position], VARIANT_ALPHABOOL, VT_BSTR))) {
            failedPosition = position;
            return false;
        }
        // Filling from the back restores the written order: with three arguments, position 0 goes
        // to texts[2] and position 2 to texts[0]. SysStringLen gives 0 for a null BSTR and counts
        // zero characters inside a text.
        texts[parameters.cArgs - 1 - position] =
            tstrings::toUtf8(std::wstring(text.bstrVal ? text.bstrVal : L"", SysStringLen(text.bstrVal)));
        VariantClear(&text);
    }
    return true;
}

// Needs at least one argument, since begin() + 1 would pass the end of an empty vector; notify and
// setWindowProp check that first.
std::vector<std::string> rest(const std::vector<std::string>& arguments) {
    return std::vector<std::string>(arguments.begin() + 1, arguments.end());
}

}  // namespace

STDMETHODIMP BrowserControl::BrowserExternal::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IDispatch)) return E_NOINTERFACE;
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP BrowserControl::BrowserExternal::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

STDMETHODIMP BrowserControl::BrowserExternal::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_FAIL;
}

STDMETHODIMP BrowserControl::BrowserExternal::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    try {
        if (!names || !ids) return E_POINTER;
        HRESULT result = S_OK;
        for (UINT index = 0; index < count; ++index) {
            // An unknown name keeps this value and the loop goes on, so the other names still get
            // their ids. Case matters: "log" equals kNames[2] and gets id 3, while "Log" stays
            // unknown.
            ids[index] = DISPID_UNKNOWN;
            for (DISPID id = 1; id <= kMethodCount; ++id) {
                if (names[index] && lstrcmpW(names[index], kNames[id - 1]) == 0) ids[index] = id;
            }
            if (ids[index] == DISPID_UNKNOWN) result = DISP_E_UNKNOWNNAME;
        }
        return result;
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
    return E_FAIL;
}

STDMETHODIMP BrowserControl::BrowserExternal::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters,
                                                     VARIANT* result, EXCEPINFO*, UINT* argumentError) {
    if (!(flags & DISPATCH_METHOD)) return E_FAIL;
    if (id < 1 || id > kMethodCount) return DISP_E_MEMBERNOTFOUND;
    // Stands in for a null parameter block, which thus counts as a call without arguments.
    static const DISPPARAMS none = {nullptr, nullptr, 0, 0};
    const DISPPARAMS& call = parameters ? *parameters : none;
    if (call.cNamedArgs > 0) return DISP_E_NONAMEDARGS;
    try {
        std::vector<std::string> arguments;
        UINT failedPosition = 0;
        if (!convertArguments(call, arguments, failedPosition)) {
            if (argumentError) *argumentError = failedPosition;
            return DISP_E_TYPEMISMATCH;
        }
        // Emptied before the call, so a method that gives no value leaves VT_EMPTY there.
        if (result) VariantInit(result);
        this->call(id, arguments, result);
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
    return S_OK;
}

void BrowserControl::BrowserExternal::call(DISPID id, const std::vector<std::string>& arguments, VARIANT* result) {
    switch (id) {
        case kGetLocale: getLocale(result); return;
        case kNotify: notify(arguments); return;
        case kLog: log(arguments); return;
        case kSetWindowProp: setWindowProp(arguments); return;
        case kDelay: delay(arguments); return;
        default: {
            std::string list;
            for (size_t index = 0; index < arguments.size(); ++index)
                list += (index ? ",'" : "'") + arguments[index] + "'";
            QRT_LOG_WARNING("(external) unknown method called: " << tstrings::toUtf8(kNames[id - 1]) << "(" << list << ")");
        }
    }
}

void BrowserControl::BrowserExternal::getLocale(VARIANT* result) {
    WindowHandler* handler = ownerControl.getHandler();
    const std::string locale = handler ? handler->getLocale() : "en";
    if (!result) return;
    const std::wstring text = tstrings::toUtf16(locale);
    result->vt = VT_BSTR;
    // The caller owns this BSTR and has to free it.
    result->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

void BrowserControl::BrowserExternal::notify(const std::vector<std::string>& arguments) {
    WindowHandler* handler = ownerControl.getHandler();
    // Tested before the arguments: an empty call returns quietly without a handler, but throws
    // with one, and Invoke logs the exception.
    if (!handler) return;
    if (arguments.empty()) QRT_THROW(std::runtime_error("external.notify: no parameters specified"));
    handler->onEvent(arguments[0], rest(arguments));
}

void BrowserControl::BrowserExternal::setWindowProp(const std::vector<std::string>& arguments) {
    WindowHandler* handler = ownerControl.getHandler();
    if (!handler) return;
    if (arguments.empty()) QRT_THROW(std::runtime_error("external.setWindowProp: no parameters specified"));
    handler->setWindowProp(arguments[0], rest(arguments));
}

// Takes an optional level word first and joins the remaining texts without a separator: ("INFO",
// "a", "b") writes "ab" as information. The word must match exactly; any other first text belongs
// to the message, which is then written as an error, as is a call with no arguments.
void BrowserControl::BrowserExternal::log(const std::vector<std::string>& arguments) {
    int level = kLogError;
    std::string message = "empty message";
    if (!arguments.empty()) {
        size_t first = 0;
        for (const LevelWord& entry : kLevels) {
            if (arguments[0] == entry.word) {
                level = entry.level;
                first = 1;
            }
        }
        message.clear();
        for (size_t index = first; index < arguments.size(); ++index) message += arguments[index];
    }
    if (Logger::instance().isLoggable(level)) Logger::instance().write(level, message, QRT_HERE);
}

// The page's own wait, on the UI thread: every window and every other thread's action waits with
// it, so one call sleeps at most kMaxDelayMs. A negative number sleeps not at all (it would mean
// "forever" to Sleep).
void BrowserControl::BrowserExternal::delay(const std::vector<std::string>& arguments) {
    long milliseconds = 0;
    if (!arguments.empty()) {
        // strtol does not reset errno, so an old ERANGE would look like an overflow here. Text
        // after the digits is ignored: "250ms" gives 250, while "abc" leaves end at the start and
        // counts as 0.
        errno = 0;
        char* end = nullptr;
        milliseconds = std::strtol(arguments[0].c_str(), &end, 10);
        if (end == arguments[0].c_str() || errno == ERANGE) {
            QRT_LOG_ERROR("cannot get parameter value (" << arguments[0] << "): not a number");
            milliseconds = 0;
        }
    }
    if (milliseconds > kMaxDelayMs) {
        QRT_LOG_WARNING("delay of " << milliseconds << " ms cut to " << kMaxDelayMs << " ms");
        milliseconds = kMaxDelayMs;
    }
    if (milliseconds > 0) Sleep(static_cast<DWORD>(milliseconds));
}

}  // namespace ui
