/*
 * Joins two directions of calls in one object. The application enters through PageView, while the
 * control enters through the COM interfaces, and both sides meet in the private fields for the
 * host, the rectangle, the browser and the handler. An instance is obtained from create(), used
 * with openUrl() and the other PageView methods, and ended with destroy(). Its memory goes when
 * the last reference is released, which may be later than destroy() if the control still holds
 * one.
 */
#pragma once

#include <windows.h>
#include <exdisp.h>
#include <mshtmhst.h>
#include <ole2.h>

#include <memory>
#include <string>

#include "PageView.h"
#include "UIThread.h"
#include "system/ComPtr.h"

namespace ui {

// Only pointers and references to these are used here, so the declarations suffice.
class BrowserWindow;
class WindowHandler;

// The OLE container of the system's WebBrowser control inside a BrowserWindow: its client site,
// in-place site and frame, advise sink, receiver of its DWebBrowserEvents2 and the document
// host UI handler that gives pages `window.external`. One reference-counted COM object with six
// faces; all of it runs on the UI thread except execJScript.
class BrowserControl : public PageView,
                       public IOleClientSite,
                       public IOleInPlaceSite,
                       public IOleInPlaceFrame,
                       public IAdviseSink,
                       public DWebBrowserEvents2,
                       public IDocHostUIHandler {
public:
    // Incomplete in this header, so code that creates or destroys the unique_ptr to it belongs in
    // a source file that includes its definition.
    class BrowserExternal;

    BrowserControl();

    // A control over the host's whole client area, in-place active and advised. Throws
    // std::runtime_error "BrowserControl::createControl failed" when the control cannot be made.
    static BrowserControl* create(BrowserWindow& host);

    // Logs the failing step and returns false without undoing earlier ones; create() cleans up
    // with destroy().
    bool createControl(const RECT& rect, BrowserWindow* host);
    // True subscribes and stores the cookie, false unsubscribes and clears it. Returns E_POINTER
    // without a browser.
    HRESULT adviseBrowser(bool advise);
    bool isAdvised() const { return adviseCookie != 0; }
    bool isInPlaceActive() const { return inPlaceActive; }
    HWND getObjectWnd();
    // Evaluates on the calling thread with no check of it; execJScript() is the entry that chooses
    // the thread. Throws std::logic_error without a browser and std::runtime_error when a step or
    // the script fails.
    ComVariant execJScriptUnsafe(const std::string& script);

    // PageView
    void destroy() override;
    // The rectangle is in client coordinates of the host window.
    void setRect(const RECT& rect) override;
    void setFocus() override;
    // The handler is not owned and has to stay valid until it is replaced or destroy() is called.
    // Throws std::runtime_error if the navigation cannot start.
    void openUrl(const std::string& url, WindowHandler* handler) override;
    ComVariant execJScript(const std::string& script) override;
    bool translateAccelerator(MSG* message) override;
    // Null before the first openUrl(), after one that failed and after destroy().
    WindowHandler* getHandler() const override { return handler; }

    // IUnknown, shared by every face
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IOleClientSite
    STDMETHODIMP SaveObject() override;
    STDMETHODIMP GetMoniker(DWORD assign, DWORD whichMoniker, IMoniker** moniker) override;
    STDMETHODIMP GetContainer(IOleContainer** container) override;
    STDMETHODIMP ShowObject() override;
    STDMETHODIMP OnShowWindow(BOOL show) override;
    STDMETHODIMP RequestNewObjectLayout() override;

    // IOleWindow (in-place site and frame)
    STDMETHODIMP GetWindow(HWND* window) override;
    // One override serves both the site and the frame, as each inherits it from IOleWindow.
    STDMETHODIMP ContextSensitiveHelp(BOOL enterMode) override;

    // IOleInPlaceSite
    STDMETHODIMP CanInPlaceActivate() override;
    STDMETHODIMP OnInPlaceActivate() override;
    STDMETHODIMP OnUIActivate() override;
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                  LPRECT clip, LPOLEINPLACEFRAMEINFO frameInfo) override;
    STDMETHODIMP Scroll(SIZE extent) override;
    STDMETHODIMP OnUIDeactivate(BOOL undoable) override;
    STDMETHODIMP OnInPlaceDeactivate() override;
    STDMETHODIMP DiscardUndoState() override;
    STDMETHODIMP DeactivateAndUndo() override;
    STDMETHODIMP OnPosRectChange(LPCRECT position) override;

    // IOleInPlaceUIWindow and IOleInPlaceFrame
    STDMETHODIMP GetBorder(LPRECT border) override;
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS widths) override;
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS widths) override;
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR name) override;
    STDMETHODIMP InsertMenus(HMENU menu, LPOLEMENUGROUPWIDTHS widths) override;
    STDMETHODIMP SetMenu(HMENU menu, HOLEMENU shared, HWND activeObject) override;
    STDMETHODIMP RemoveMenus(HMENU menu) override;
    STDMETHODIMP SetStatusText(LPCOLESTR text) override;
    STDMETHODIMP EnableModeless(BOOL enable) override;  // also IDocHostUIHandler's
    // The frame's version, told apart from the IDocHostUIHandler one below by its parameters. Both
    // are called by the control, whereas translateAccelerator() passes keys to it.
    STDMETHODIMP TranslateAccelerator(LPMSG message, WORD id) override;

    // IAdviseSink
    STDMETHODIMP_(void) OnDataChange(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHODIMP_(void) OnViewChange(DWORD aspect, LONG index) override;
    STDMETHODIMP_(void) OnRename(IMoniker* moniker) override;
    STDMETHODIMP_(void) OnSave() override;
    STDMETHODIMP_(void) OnClose() override;

    // IDispatch of DWebBrowserEvents2
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
    // Receives the browser events. The result, exception and argumentError outputs are left
    // untouched.
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                        EXCEPINFO* exception, UINT* argumentError) override;

    // IDocHostUIHandler
    STDMETHODIMP ShowContextMenu(DWORD id, POINT* point, IUnknown* target, IDispatch* object) override;
    STDMETHODIMP GetHostInfo(DOCHOSTUIINFO* info) override;
    STDMETHODIMP ShowUI(DWORD id, IOleInPlaceActiveObject* object, IOleCommandTarget* target,
                        IOleInPlaceFrame* frame, IOleInPlaceUIWindow* document) override;
    STDMETHODIMP HideUI() override;
    STDMETHODIMP UpdateUI() override;
    STDMETHODIMP OnDocWindowActivate(BOOL activate) override;
    STDMETHODIMP OnFrameWindowActivate(BOOL activate) override;
    STDMETHODIMP ResizeBorder(LPCRECT border, IOleInPlaceUIWindow* window, BOOL frameWindow) override;
    STDMETHODIMP TranslateAccelerator(LPMSG message, const GUID* group, DWORD id) override;
    STDMETHODIMP GetOptionKeyPath(LPOLESTR* key, DWORD reserved) override;
    STDMETHODIMP GetDropTarget(IDropTarget* target, IDropTarget** replacement) override;
    STDMETHODIMP GetExternal(IDispatch** external) override;
    STDMETHODIMP TranslateUrl(DWORD reserved, LPWSTR url, LPWSTR* translated) override;
    STDMETHODIMP FilterDataObject(IDataObject* object, IDataObject** replacement) override;

private:
    // Private, so the object cannot live on the stack or be deleted from outside; Release() is
    // what deletes it.
    virtual ~BrowserControl();

    HWND hostWindow() const;
    HRESULT doVerb(LONG verb);
    void setBrowserProperties();
    void onBeforeNavigate2(const VARIANT& url, VARIANT_BOOL* cancel);
    void onTitleChange(const VARIANT& text);
    void onNavigateError(DISPPARAMS& parameters);
    static std::string describeParameters(const DISPPARAMS& parameters);

    // Not owned; null outside the span from createControl() to destroy().
    BrowserWindow* host = nullptr;
    // The last area given to createControl() or setRect().
    RECT rect = {0, 0, 0, 0};
    // Id of the thread that most recently entered Invoke(), 0 until then. It keeps its value after
    // the event ends and is accessed with interlocked calls because execJScript() may read it from
    // another thread.
    volatile LONG eventThread = 0;
    // Empty until createControl() succeeds in making the control and again after destroy(); most
    // methods test it first.
    ComPtr<IWebBrowser2> browser;
    // 0 means not subscribed.
    DWORD adviseCookie = 0;
    // Follows OnUIActivate() and OnUIDeactivate(); setFocus() reads it.
    bool isUIActivated = false;
    bool inPlaceActive = false;
    // Created in the constructor, so GetExternal() has an object to hand out from the start.
    std::unique_ptr<BrowserExternal> external;
    WindowHandler* handler = nullptr;
    // Starts at 1 for the creator, so the first COM client's AddRef() makes it 2. Changed only by
    // interlocked operations.
    volatile LONG refCount = 1;
    // Carries scripts for callers whose thread does not qualify in execJScript().
    UIThread thread;
};

}  // namespace ui
