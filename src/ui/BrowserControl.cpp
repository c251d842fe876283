/*
 * Embeds the system's WebBrowser control in a host window and drives it over COM. create() builds
 * the object, and createControl() then brings the control to life in a fixed order: make it, give
 * it a client site, activate it in place, subscribe to its events. After that openUrl() starts a
 * navigation, the control reports back through Invoke(), and load results go on to the current
 * handler. execJScript() evaluates script in the loaded document, switching threads when the
 * caller's own does not qualify. destroy() cuts the links between the two objects and gives up the
 * creator's reference.
 */
#include "BrowserControl.h"

#include <exdispid.h>
#include <mshtml.h>

#include <stdexcept>

#include "BrowserExternal.h"
#include "BrowserWindow.h"
#include "WindowHandler.h"
#include "base/Logger.h"
#include "base/SystemErrorText.h"
#include "base/Tstrings.h"
#include "base/VekError.h"

namespace ui {

namespace {

// Matched by the last two cases of Invoke(), which only log these events.
const DISPID kDispidHtmlWindowOnError = 1002;
const DISPID kDispidHtmlDocumentOnReadyStateChange = -609;

// Logs a failed step in the common form and tells whether it failed.
bool failed(HRESULT result, const char* step) {
    // Success codes other than S_OK, such as S_FALSE, count as success here;
    // translateAccelerator() needs an exact S_OK and so compares for itself.
    if (SUCCEEDED(result)) return false;
    QRT_LOG_ERROR(step << " failed with " << comErrorText(result));
    return true;
}

// The variant itself, or the one a by-reference variant points at.
const VARIANT& dereferenced(const VARIANT& value) {
    // Only one level is followed, and a null target yields the outer variant. The result is a
    // reference into the caller's data and must not outlive it.
    if (value.vt == (VT_BYREF | VT_VARIANT) && value.pvarVal) return *value.pvarVal;
    return value;
}

// Converts through a BSTR to UTF-8 and gives an empty string when the variant has no text form.
// VARIANT_ALPHABOOL turns a boolean into a word instead of -1 or 0.
std::string variantText(const VARIANT& value) {
    VARIANT text;
    VariantInit(&text);
    if (FAILED(VariantChangeType(&text, const_cast<VARIANT*>(&dereferenced(value)), VARIANT_ALPHABOOL, VT_BSTR))) return std::string();
    // The length is taken from the BSTR, so embedded null characters do not cut the text short.
    const std::string result = tstrings::toUtf8(std::wstring(text.bstrVal, SysStringLen(text.bstrVal)));
    // The conversion allocated this BSTR, so it is freed once the copy exists.
    VariantClear(&text);
    return result;
}

}  // namespace

BrowserControl::BrowserControl() : external(new BrowserExternal(*this)) { QRT_LOG_TRACE("BrowserControl::ctor()"); }

// Defined here, where BrowserExternal.h is included, because destroying the unique_ptr member
// needs the complete type.
BrowserControl::~BrowserControl() { QRT_LOG_TRACE("~BrowserControl, ref=" << refCount); }

// The returned pointer carries the reference the object was born with. The caller gives it back
// through destroy(), as the destructor is private.
BrowserControl* BrowserControl::create(BrowserWindow& host) {
    BrowserControl* control = new BrowserControl();
    RECT client = {0, 0, 0, 0};
    GetClientRect(host.getHwnd(), &client);
    if (!control->createControl(client, &host)) {
        QRT_LOG_ERROR("BrowserControl::createControl failed");
        // destroy() copes with a half-built control: it skips the browser when there is none and
        // the event subscription while the cookie is still 0.
        control->destroy();
        QRT_THROW(std::runtime_error("BrowserControl::createControl failed"));
    }
    return control;
}

// Null before createControl() and after destroy(), so callers must cope with having no window.
HWND BrowserControl::hostWindow() const { return host ? host->getHwnd() : nullptr; }

bool BrowserControl::createControl(const RECT& area, BrowserWindow* window) {
    host = window;
    // Stored before activation, because doVerb() and GetWindowContext() both hand this rectangle
    // to the control.
    rect = area;
    browser.reset();
    ComPtr<IUnknown> object;
    HRESULT result = CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_ALL, IID_IUnknown, object.receive());
    if (SUCCEEDED(result)) result = OleRun(object.get());
    if (SUCCEEDED(result)) result = object->QueryInterface(IID_IWebBrowser2, browser.receive());
    // One check covers creation, OleRun and the query for IWebBrowser2, so the log says
    // CreateInstance whichever of them failed.
    if (failed(result, "CreateInstance")) return false;

    ComPtr<IOleObject> oleObject;
    if (FAILED(browser->QueryInterface(IID_IOleObject, oleObject.receive()))) {
        QRT_LOG_ERROR("webBrowser -> OleObject");
        return false;
    }
    // The site has to be in place before activation, since the control asks it for the window and
    // rectangles. The control now holds a reference to this object, which destroy() makes it drop.
    if (failed(oleObject->SetClientSite(static_cast<IOleClientSite*>(this)), "OleObject->SetClientSite")) return false;
    if (failed(oleObject->SetHostNames(L"containerApp", L"containerObj"), "OleObject->SetClientSite")) return false;
    if (failed(OleSetContainedObject(oleObject.get(), TRUE), "OleSetContainedObject")) return false;

    ComPtr<IViewObject> view;
    result = browser->QueryInterface(IID_IViewObject, view.receive());
    if (SUCCEEDED(result)) result = view->SetAdvise(DVASPECT_CONTENT, 0, static_cast<IAdviseSink*>(this));
    if (failed(result, "viewObject->SetAdvise")) return false;

    // Activation calls back into this object, for example OnInPlaceActivate() and
    // GetWindowContext(), before DoVerb returns.
    if (failed(doVerb(OLEIVERB_INPLACEACTIVATE), "DoVerb(OLEIVERB_INPLACEACTIVATE)")) return false;
    // adviseBrowser() logs its own failures, so the result is only tested here.
    if (FAILED(adviseBrowser(true))) return false;
    setBrowserProperties();
    return true;
}

// Runs an OLE verb with this object as the site and the stored rectangle as the position. The
// browser must exist; a failed query is returned unlogged for the caller to report.
HRESULT BrowserControl::doVerb(LONG verb) {
    ComPtr<IOleObject> oleObject;
    const HRESULT result = browser->QueryInterface(IID_IOleObject, oleObject.receive());
    if (FAILED(result)) return result;
    return oleObject->DoVerb(verb, nullptr, static_cast<IOleClientSite*>(this), 0, hostWindow(), &rect);
}

// Results are ignored on purpose of the flow: a property the control refuses does not make
// createControl() fail.
void BrowserControl::setBrowserProperties() {
    browser->put_MenuBar(VARIANT_FALSE);
    browser->put_AddressBar(VARIANT_FALSE);
    browser->put_StatusBar(VARIANT_FALSE);
    browser->put_ToolBar(VARIANT_FALSE);
    // Keeps this control out of the lookup of target window names, so links elsewhere do not open
    // in it.
    browser->put_RegisterAsBrowser(VARIANT_FALSE);
    browser->put_RegisterAsDropTarget(VARIANT_FALSE);
    browser->put_Visible(VARIANT_TRUE);
}

// Connects or disconnects this object as the sink of DWebBrowserEvents2. Without the connection
// Invoke() gets no navigation events and the handler never hears of a finished load.
HRESULT BrowserControl::adviseBrowser(bool advise) {
    if (!browser) return E_POINTER;
    ComPtr<IConnectionPointContainer> container;
    if (FAILED(browser->QueryInterface(IID_IConnectionPointContainer, container.receive()))) {
        QRT_LOG_ERROR("cannot get CP container");
        return E_FAIL;
    }
    ComPtr<IConnectionPoint> point;
    HRESULT result = container->FindConnectionPoint(DIID_DWebBrowserEvents2, reinterpret_cast<IConnectionPoint**>(point.receive()));
    if (failed(result, "FindConnectionPoint")) return result;
    if (advise) {
        // The cookie identifies this connection and is the only way to end it later.
        result = point->Advise(static_cast<DWebBrowserEvents2*>(this), &adviseCookie);
        failed(result, "Advise");
    } else {
        result = point->Unadvise(adviseCookie);
        failed(result, "Unadvise");
        // Cleared even when Unadvise failed, so isAdvised() turns false and the connection is not
        // ended twice.
        adviseCookie = 0;
    }
    return result;
}

void BrowserControl::destroy() {
    // Cleared before the control is closed, so events raised while it shuts down no longer reach
    // the handler and hostWindow() already answers null.
    handler = nullptr;
    host = nullptr;
    QRT_LOG_TRACE(">>BrowserControl::destroy, ref=" << refCount);
    if (browser) {
        ComPtr<IOleObject> oleObject;
        if (SUCCEEDED(browser->QueryInterface(IID_IOleObject, oleObject.receive()))) {
            oleObject->Close(OLECLOSE_NOSAVE);
            // Makes the control release its reference to this object; otherwise the two would keep
            // each other alive.
            oleObject->SetClientSite(nullptr);
        }
        if (adviseCookie) adviseBrowser(false);
        browser.reset();
    }
    QRT_LOG_TRACE("<<BrowserControl::destroy, ref=" << refCount);
    // May delete this object, so it must stay the last statement; even the trace above has to read
    // refCount before it. A second destroy() would give up a reference the caller no longer has.
    Release();
}

void BrowserControl::setRect(const RECT& area) {
    // Kept even without a browser, because later activations and GetWindowContext() read it.
    rect = area;
    if (!browser) return;
    ComPtr<IOleInPlaceObject> inPlace;
    HRESULT result = browser->QueryInterface(IID_IOleInPlaceObject, inPlace.receive());
    // Position and clip are the same rectangle, so the whole area is visible.
    if (SUCCEEDED(result)) result = inPlace->SetObjectRects(&rect, &rect);
    failed(result, "SetObjectRects");
}

void BrowserControl::setFocus() {
    QRT_LOG_TRACE("setFocus, isUIActivated=" << isUIActivated);
    if (!browser) return;
    // OnUIActivate() sets the flag during the verb and OnUIDeactivate() clears it, so an already
    // active control is not activated again.
    if (!isUIActivated) {
        ComPtr<IOleObject> oleObject;
        if (FAILED(browser->QueryInterface(IID_IOleObject, oleObject.receive())))
            QRT_LOG_ERROR("cannot get OleObject");
        else
            failed(doVerb(OLEIVERB_UIACTIVATE), "DoVerb(OLEIVERB_UIACTIVATE)");
    }
    ComPtr<IOleInPlaceActiveObject> active;
    if (SUCCEEDED(browser->QueryInterface(IID_IOleInPlaceActiveObject, active.receive())))
        active->OnFrameWindowActivate(TRUE);
    HWND objectWnd = getObjectWnd();
    HWND focused = GetFocus();
    QRT_LOG_TRACE("parent: " << static_cast<void*>(hostWindow()) << ", objectWnd: " << static_cast<void*>(objectWnd)
                             << ", focusedWnd: " << static_cast<void*>(focused));
    // Focus moves only if it is outside the control. If an input field in a child window of
    // objectWnd has it, IsChild is true and the field keeps it; if this thread has no focused
    // window, focused is null and the control takes it.
    if (objectWnd && (!focused || (focused != objectWnd && !IsChild(objectWnd, focused)))) SetFocus(objectWnd);
}

// Null stands both for no browser and for a failed query; only the latter is logged.
HWND BrowserControl::getObjectWnd() {
    if (!browser) return nullptr;
    ComPtr<IOleWindow> window;
    HWND result = nullptr;
    HRESULT status = browser->QueryInterface(IID_IOleWindow, window.receive());
    if (SUCCEEDED(status)) status = window->GetWindow(&result);
    if (failed(status, "OleWindow(GetWindow)")) return nullptr;
    return result;
}

void BrowserControl::openUrl(const std::string& url, WindowHandler* eventHandler) {
    // Set before Navigate, so that events arriving during the call already find the new handler.
    // It replaces the one from an earlier openUrl().
    handler = eventHandler;
    ComVariant flags;
    flags.get()->vt = VT_I4;
    // Keeps the page out of the navigation history.
    flags.get()->lVal = navNoHistory;
    ComVariant empty;
    ComBstr address(tstrings::toUtf16(url));
    // Success means only that the navigation was started. Later failures arrive as
    // DISPID_NAVIGATEERROR, not as an exception from here.
    const HRESULT result = browser ? browser->Navigate(address.get(), flags.get(), empty.get(), empty.get(), empty.get())
                                   : E_POINTER;
    if (failed(result, "Navigate")) {
        // The caller learns of the failure by the exception, so the handler must not be called for
        // this URL as well.
        handler = nullptr;
        QRT_THROW(std::runtime_error("webBrowser->Navigate failed"));
    }
}

ComVariant BrowserControl::execJScript(const std::string& script) {
    const HWND window = hostWindow();
    const DWORD current = GetCurrentThreadId();
    // Runs directly when the caller is on the thread owning the host window or on the one that
    // last delivered an event. The compare-exchange with 0 and 0 changes nothing and serves as an
    // atomic read. Before the first event the value is 0, which is no valid thread id and so
    // matches no caller.
    if ((window && GetWindowThreadProcessId(window, nullptr) == current) ||
        static_cast<DWORD>(InterlockedCompareExchange(&eventThread, 0, 0)) == current)
        return execJScriptUnsafe(script);
    ComVariant result;
    // The lambda captures by reference and result is read right after, so execute() must not
    // return before the lambda has finished.
    thread.execute([&] { result = execJScriptUnsafe(script); });
    return result;
}

ComVariant BrowserControl::execJScriptUnsafe(const std::string& script) {
    // Reached after destroy() or a failed creation; a logic_error sets this misuse apart from the
    // runtime_error of a failed script.
    if (!browser) QRT_THROW(std::logic_error("object is not created"));
    ComPtr<IDispatch> documentDispatch;
    ComPtr<IHTMLDocument2> document;
    ComPtr<IDispatch> scriptObject;
    DISPID evalId = DISPID_UNKNOWN;
    ComVariant result;
    HRESULT status = browser->get_Document(reinterpret_cast<IDispatch**>(documentDispatch.receive()));
    // A call can succeed and still deliver no document, for instance before any page is loaded.
    // Turning that into an error keeps the next step from using a null pointer.
    if (SUCCEEDED(status) && !documentDispatch) status = E_NOINTERFACE;
    bool ok = !failed(status, "webBrowser->getDocument(Disp)");
    ok = ok && !failed(documentDispatch->QueryInterface(IID_IHTMLDocument2, document.receive()),
                       "webBrowser->getDocument(HTMLDoc)");
    if (ok) {
        status = document->get_Script(reinterpret_cast<IDispatch**>(scriptObject.receive()));
        if (SUCCEEDED(status) && !scriptObject) status = E_NOINTERFACE;
        ok = !failed(status, "doc->getScript()");
    }
    if (ok) {
        // The script is run by calling the page's own global eval function, so its value comes
        // back as the result. For example, "1+2" gives a variant holding 3.
        LPOLESTR name = const_cast<LPOLESTR>(L"eval");
        ok = !failed(scriptObject->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_SYSTEM_DEFAULT, &evalId),
                     "script->getIDsOfNames");
    }
    if (ok) {
        ComVariant argument = ComVariant::fromString(tstrings::toUtf16(script));
        // One positional argument and no named ones.
        DISPPARAMS parameters = {argument.get(), nullptr, 1, 0};
        ok = !failed(scriptObject->Invoke(evalId, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &parameters,
                                          result.receive(), nullptr, nullptr),
                     "script->Invoke");
    }
    // Each failed step has been logged and has stopped the later ones through ok, so one exception
    // serves them all.
    if (!ok) QRT_THROW(std::runtime_error("JScript execution error"));
    return result;
}

bool BrowserControl::translateAccelerator(MSG* message) {
    if (!browser) return false;
    ComPtr<IOleInPlaceActiveObject> active;
    if (FAILED(browser->QueryInterface(IID_IOleInPlaceActiveObject, active.receive()))) return false;
    // Only S_OK means that the control used the key; S_FALSE gives false, leaving the message to
    // the caller.
    return active->TranslateAccelerator(message) == S_OK;
}

// Parameters in the order of the call's array (the last declared parameter first).
std::string BrowserControl::describeParameters(const DISPPARAMS& parameters) {
    // Builds a comma-separated list for the log. An empty variant, a null one and the string abc,
    // in array order, give EMPTY,NULL,"abc".
    std::string text;
    for (UINT index = 0; index < parameters.cArgs; ++index) {
        if (index) text += ",";
        const VARIANT& value = dereferenced(parameters.rgvarg[index]);
        if (value.vt == VT_EMPTY) {
            text += "EMPTY";
        } else if (value.vt == VT_NULL) {
            text += "NULL";
        } else if (value.vt == VT_BSTR) {
            // A null BSTR is a valid empty string in COM, but std::wstring needs a real pointer,
            // hence the substitute; SysStringLen gives 0 for null.
            text += "\"" + tstrings::toUtf8(std::wstring(value.bstrVal ? value.bstrVal : L"", SysStringLen(value.bstrVal))) + "\"";
        } else {
            VARIANT converted;
            VariantInit(&converted);
            const HRESULT result = VariantChangeType(&converted, const_cast<VARIANT*>(&value), VARIANT_ALPHABOOL, VT_BSTR);
            if (FAILED(result)) {
                QRT_LOG_TRACE(tstrings::format("(extractParam[%u]) COM Error:%08lx %s", index,
                                               static_cast<unsigned long>(result), comErrorText(result).c_str()));
                // One argument without a text form does not spoil the rest of the line.
                text += "<unknown>";
            } else {
                text += tstrings::toUtf8(std::wstring(converted.bstrVal, SysStringLen(converted.bstrVal)));
                VariantClear(&converted);
            }
        }
    }
    return text;
}

STDMETHODIMP BrowserControl::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*,
                                    UINT*) {
    // Recorded before the event is handled, so a handler that calls execJScript() from inside its
    // callback runs the script directly on this thread.
    InterlockedExchange(&eventThread, static_cast<LONG>(GetCurrentThreadId()));
    static const DISPPARAMS none = {nullptr, nullptr, 0, 0};
    const DISPPARAMS& arguments = parameters ? *parameters : none;
    // C++ exceptions must not cross the COM boundary into the control, so they end here and the
    // event still returns S_OK.
    try {
        switch (id) {
            case DISPID_BEFORENAVIGATE2:
                QRT_LOG_TRACE("DISPID_BEFORENAVIGATE2: " << describeParameters(arguments));
                // Arguments come last first. Of the seven, index 0 is the Cancel flag and index 5
                // the URL, the second declared. The type check ensures that pboolVal is the member
                // in use.
                if (arguments.cArgs >= 7 && arguments.rgvarg[0].vt == (VT_BYREF | VT_BOOL))
                    onBeforeNavigate2(arguments.rgvarg[5], arguments.rgvarg[0].pboolVal);
                break;
            case DISPID_NAVIGATECOMPLETE2: QRT_LOG_TRACE("DISPID_NAVIGATECOMPLETE2: " << describeParameters(arguments)); break;
            case DISPID_DOCUMENTCOMPLETE:
                QRT_LOG_TRACE("DISPID_DOCUMENTCOMPLETE: " << describeParameters(arguments));
                if (handler) handler->onLoadComplete();
                break;
            case DISPID_NAVIGATEERROR:
                QRT_LOG_ERROR("DISPID_NAVIGATEERROR: " << describeParameters(arguments));
                if (parameters) onNavigateError(*parameters);
                break;
            case DISPID_TITLECHANGE:
                if (arguments.cArgs >= 1) onTitleChange(arguments.rgvarg[0]);
                break;
            case DISPID_WINDOWRESIZE: QRT_LOG_TRACE("DISPID_WINDOWRESIZE: " << describeParameters(arguments)); break;
            case DISPID_WINDOWACTIVATE: QRT_LOG_TRACE("DISPID_WINDOWACTIVATE: " << describeParameters(arguments)); break;
            case DISPID_FRAMEBEFORENAVIGATE: QRT_LOG_TRACE("DISPID_FRAMEBEFORENAVIGATE: " << describeParameters(arguments)); break;
            case DISPID_FRAMENAVIGATECOMPLETE: QRT_LOG_TRACE("DISPID_FRAMENAVIGATECOMPLETE: " << describeParameters(arguments)); break;
            case DISPID_FRAMENEWWINDOW: QRT_LOG_TRACE("DISPID_FRAMENEWWINDOW: " << describeParameters(arguments)); break;
            case DISPID_ONVISIBLE: QRT_LOG_TRACE("DISPID_ONVISIBLE: " << describeParameters(arguments)); break;
            case DISPID_WINDOWCLOSING: QRT_LOG_TRACE("DISPID_WINDOWCLOSING: " << describeParameters(arguments)); break;
            case DISPID_CLIENTTOHOSTWINDOW: QRT_LOG_TRACE("DISPID_CLIENTTOHOSTWINDOW: " << describeParameters(arguments)); break;
            case DISPID_NEWWINDOW3: QRT_LOG_TRACE("DISPID_NEWWINDOW3: " << describeParameters(arguments)); break;
            case kDispidHtmlWindowOnError:
                QRT_LOG_ERROR("DISPID_HTMLWINDOWEVENTS_ONERROR: " << describeParameters(arguments));
                break;
            case kDispidHtmlDocumentOnReadyStateChange:
                QRT_LOG_TRACE("DISPID_HTMLDOCUMENTEVENTS_ONREADYSTATECHANGE: " << describeParameters(arguments));
                break;
            default: return DISP_E_MEMBERNOTFOUND;
        }
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
    return S_OK;
}

// Links of the pages point at "#" and report the click through the script bridge instead.
void BrowserControl::onBeforeNavigate2(const VARIANT& url, VARIANT_BOOL* cancel) {
    const std::string address = variantText(url);
    QRT_LOG_TRACE("OnBeforeNavigate: " << address);
    // An address ending in "#" is stopped: "page.html#" is cancelled while "page.html#top" goes
    // ahead. An empty address is tested first because back() needs at least one character.
    if (!address.empty() && address.back() == '#' && cancel) *cancel = VARIANT_TRUE;
}

// Cancelled, so that the control shows no error page; the handler decides what it means.
void BrowserControl::onNavigateError(DISPPARAMS& parameters) {
    // The event declares five parameters; reversed, index 0 is Cancel and index 1 the status code.
    if (parameters.cArgs < 5) return;
    if (parameters.rgvarg[0].vt == (VT_BYREF | VT_BOOL) && parameters.rgvarg[0].pboolVal)
        *parameters.rgvarg[0].pboolVal = VARIANT_TRUE;
    const VARIANT& status = dereferenced(parameters.rgvarg[1]);
    VARIANT number;
    VariantInit(&number);
    int32_t code = 0;
    // A status that does not convert leaves code at 0. For an HTTP failure such as a missing page
    // the handler receives 404. The converted value is a plain integer, so nothing needs clearing.
    if (SUCCEEDED(VariantChangeType(&number, const_cast<VARIANT*>(&status), 0, VT_I4))) code = number.lVal;
    if (handler) handler->onNavigateError(code);
}

void BrowserControl::onTitleChange(const VARIANT& text) { QRT_LOG_TRACE("onTitleChange: " << variantText(text)); }

}  // namespace ui
