// The container-site answers of BrowserControl: what the WebBrowser control asks of its host.
#include <mshtmhst.h>

#include "BrowserControl.h"
#include "BrowserExternal.h"
#include "BrowserWindow.h"
#include "base/Logger.h"

namespace ui {

namespace {

// DPI_AWARE: the process declares itself DPI aware, so its windows, sized in dialog units, grow
// with the screen's DPI; without the flag the control lays a page out one CSS pixel to one screen
// pixel and leaves it small in the top corner of its window. With it, a CSS pixel is a 96th of an
// inch, as the pages are written.
const DWORD kHostFlags =
    DOCHOSTUIFLAG_DIALOG | DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_THEME | DOCHOSTUIFLAG_DPI_AWARE;  // 0x40040005

}  // namespace

STDMETHODIMP BrowserControl::QueryInterface(REFIID iid, void** object) {
    // The output is set to null next, so a failed query never leaves the caller with a stale
    // pointer.
    if (!object) return E_POINTER;
    *object = nullptr;
    // Each interface has its own base subobject, so every answer needs its own cast. IUnknown is
    // reachable through several of them and must always give the same pointer, because COM
    // compares it to establish identity; the client site is the one chosen. An interface added to
    // the class also needs a branch here, or the control cannot find it.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleClientSite))
        *object = static_cast<IOleClientSite*>(this);
    else if (IsEqualIID(iid, IID_IOleInPlaceSite) || IsEqualIID(iid, IID_IOleWindow))
        *object = static_cast<IOleInPlaceSite*>(this);
    else if (IsEqualIID(iid, IID_IOleInPlaceFrame) || IsEqualIID(iid, IID_IOleInPlaceUIWindow))
        *object = static_cast<IOleInPlaceFrame*>(this);
    else if (IsEqualIID(iid, IID_IAdviseSink))
        *object = static_cast<IAdviseSink*>(this);
    else if (IsEqualIID(iid, DIID_DWebBrowserEvents2) || IsEqualIID(iid, IID_IDispatch))
        *object = static_cast<DWebBrowserEvents2*>(this);
    else if (IsEqualIID(iid, IID_IDocHostUIHandler))
        *object = static_cast<IDocHostUIHandler*>(this);
    else
        return E_NOINTERFACE;
    // The reference belongs to the caller, who gives it back with Release().
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) BrowserControl::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&refCount)); }

STDMETHODIMP_(ULONG) BrowserControl::Release() {
    // The decremented value is kept in a local, since another thread may change refCount
    // afterwards and the member is gone after the delete.
    const LONG count = InterlockedDecrement(&refCount);
    if (count <= 0) {
        QRT_LOG_TRACE("refCounter is 0, deleting this");
        delete this;
        return 0;
    }
    return static_cast<ULONG>(count);
}

// IOleClientSite
STDMETHODIMP BrowserControl::SaveObject() {
    QRT_LOG_TRACE("NOT_IMPLEMENTED");
    return E_NOTIMPL;
}
STDMETHODIMP BrowserControl::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
    QRT_LOG_TRACE("NOT_IMPLEMENTED");
    // Output pointers are cleared on failure too, as COM callers may look at them.
    if (moniker) *moniker = nullptr;
    return E_NOTIMPL;
}
STDMETHODIMP BrowserControl::GetContainer(IOleContainer** container) {
    if (container) *container = nullptr;
    // There is no container object to offer, so the control cannot enumerate siblings or link to
    // them.
    return E_NOINTERFACE;
}
STDMETHODIMP BrowserControl::ShowObject() { return S_OK; }
STDMETHODIMP BrowserControl::OnShowWindow(BOOL) { return S_OK; }
STDMETHODIMP BrowserControl::RequestNewObjectLayout() {
    QRT_LOG_TRACE("NOT_IMPLEMENTED");
    return E_NOTIMPL;
}

// IOleWindow
STDMETHODIMP BrowserControl::GetWindow(HWND* window) {
    // After destroy() the handle written here is null, because hostWindow() has no host left.
    if (!window) return E_POINTER;
    *window = hostWindow();
    return S_OK;
}
STDMETHODIMP BrowserControl::ContextSensitiveHelp(BOOL) {
    QRT_LOG_TRACE("NOT_IMPLEMENTED");
    return E_NOTIMPL;
}

// IOleInPlaceSite
STDMETHODIMP BrowserControl::CanInPlaceActivate() {
    QRT_LOG_TRACE("CanInPlaceActivate");
    // S_OK permits activation; S_FALSE would refuse it and the verb in createControl() could not
    // place the control in the window.
    return S_OK;
}
STDMETHODIMP BrowserControl::OnInPlaceActivate() {
    QRT_LOG_TRACE("OnInPlaceActivate");
    // Read back through isInPlaceActive().
    inPlaceActive = true;
    return S_OK;
}
STDMETHODIMP BrowserControl::OnUIActivate() {
    QRT_LOG_TRACE("OnUIActivate, isUIActivated was " << isUIActivated);
    // From now on setFocus() skips the UI activation verb.
    isUIActivated = true;
    return S_OK;
}
STDMETHODIMP BrowserControl::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                              LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO frameInfo) {
    // Everything is checked before the first write, so a bad call changes no output and takes no
    // reference.
    if (!frame || !document || !position || !clip || !frameInfo) return E_POINTER;
    *frame = static_cast<IOleInPlaceFrame*>(this);
    // The frame pointer handed out counts as a reference that the control releases. A null
    // document pointer, set next, says that the document window and the frame window are the same.
    AddRef();
    *document = nullptr;
    *position = rect;
    *clip = rect;
    frameInfo->fMDIApp = FALSE;
    // The host window plays the frame, and with no accelerator table there are no frame shortcuts
    // for the control to look up.
    frameInfo->hwndFrame = hostWindow();
    frameInfo->haccel = nullptr;
    frameInfo->cAccelEntries = 0;
    return S_OK;
}
STDMETHODIMP BrowserControl::Scroll(SIZE) {
    QRT_LOG_TRACE("Scroll");
    return E_NOTIMPL;
}
STDMETHODIMP BrowserControl::OnUIDeactivate(BOOL) {
    QRT_LOG_TRACE("OnUIDeactivate, isUIActivated was " << isUIActivated);
    // The next setFocus() will run the UI activation verb again.
    isUIActivated = false;
    return S_OK;
}
STDMETHODIMP BrowserControl::OnInPlaceDeactivate() {
    QRT_LOG_TRACE("OnInPlaceDeactivate");
    inPlaceActive = false;
    return S_OK;
}
STDMETHODIMP BrowserControl::DiscardUndoState() {
    QRT_LOG_TRACE("DiscardUndoState");
    return E_NOTIMPL;
}
STDMETHODIMP BrowserControl::DeactivateAndUndo() {
    QRT_LOG_TRACE("DeactivateAndUndo");
    return E_NOTIMPL;
}
STDMETHODIMP BrowserControl::OnPosRectChange(LPCRECT) {
    QRT_LOG_TRACE("OnPosRectChange");
    // The control's requests to change its own rectangle are declined; its size changes through
    // setRect().
    return E_NOTIMPL;
}

// IOleInPlaceUIWindow, IOleInPlaceFrame
STDMETHODIMP BrowserControl::GetBorder(LPRECT) { return INPLACE_E_NOTOOLSPACE; }
// Like GetBorder(), reports that the frame has no room for the control's toolbars.
STDMETHODIMP BrowserControl::RequestBorderSpace(LPCBORDERWIDTHS) { return INPLACE_E_NOTOOLSPACE; }
// Accepted without reserving any space, so the layout stays as it is.
STDMETHODIMP BrowserControl::SetBorderSpace(LPCBORDERWIDTHS) { return S_OK; }
// The pointer is not kept. setFocus() and translateAccelerator() query the browser for its active
// object when they need it.
STDMETHODIMP BrowserControl::SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR) {
    QRT_LOG_TRACE("ActiveObject: " << (object ? "not-null" : "NULL"));
    return S_OK;
}
// The menu calls from here to RemoveMenus() succeed without touching a menu, so activation goes on
// although the frame has none to merge.
STDMETHODIMP BrowserControl::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) { return S_OK; }
STDMETHODIMP BrowserControl::SetMenu(HMENU, HOLEMENU, HWND) { return S_OK; }
STDMETHODIMP BrowserControl::RemoveMenus(HMENU) { return S_OK; }
STDMETHODIMP BrowserControl::SetStatusText(LPCOLESTR) { return S_OK; }
STDMETHODIMP BrowserControl::EnableModeless(BOOL) { return S_OK; }
// S_FALSE tells the control that the frame did not use the key.
STDMETHODIMP BrowserControl::TranslateAccelerator(LPMSG, WORD) { return S_FALSE; }

// IAdviseSink
STDMETHODIMP_(void) BrowserControl::OnDataChange(FORMATETC*, STGMEDIUM*) {}
// createControl() registers for these through SetAdvise, but nothing has to be done: the control
// draws itself in its own window.
STDMETHODIMP_(void) BrowserControl::OnViewChange(DWORD, LONG) {}
STDMETHODIMP_(void) BrowserControl::OnRename(IMoniker*) {}
STDMETHODIMP_(void) BrowserControl::OnSave() {}
STDMETHODIMP_(void) BrowserControl::OnClose() {}

// IDispatch of the event face
STDMETHODIMP BrowserControl::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    // A count of 0 says that there is no type information, which matches the failure of
    // GetTypeInfo().
    return S_OK;
}
STDMETHODIMP BrowserControl::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_FAIL;
}
// Event sources call Invoke() with fixed ids, so no names have to be resolved.
STDMETHODIMP BrowserControl::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

// IDocHostUIHandler
STDMETHODIMP BrowserControl::ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) { return S_OK; }
STDMETHODIMP BrowserControl::GetHostInfo(DOCHOSTUIINFO* info) {
    // The caller supplies the structure; only the flags and the double-click behaviour are filled
    // in.
    if (!info) return E_INVALIDARG;
    info->dwFlags = kHostFlags;
    info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    return S_OK;
}
STDMETHODIMP BrowserControl::ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                                    IOleInPlaceUIWindow*) {
    // S_OK means that the host takes care of menus and toolbars, so the control does not show its
    // own.
    return S_OK;
}
STDMETHODIMP BrowserControl::HideUI() { return S_OK; }
STDMETHODIMP BrowserControl::UpdateUI() { return S_OK; }
STDMETHODIMP BrowserControl::OnDocWindowActivate(BOOL) { return S_OK; }
STDMETHODIMP BrowserControl::OnFrameWindowActivate(BOOL) { return S_OK; }
STDMETHODIMP BrowserControl::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) { return S_OK; }
// S_FALSE leaves the key to the control's default handling. S_OK would swallow it, and keys such
// as Tab or Ctrl+C would stop working in pages.
STDMETHODIMP BrowserControl::TranslateAccelerator(LPMSG, const GUID*, DWORD) { return S_FALSE; }
STDMETHODIMP BrowserControl::GetOptionKeyPath(LPOLESTR* key, DWORD) {
    if (key) *key = nullptr;
    // With no key path given, the control uses its default registry settings.
    return S_FALSE;
}
STDMETHODIMP BrowserControl::GetDropTarget(IDropTarget*, IDropTarget** replacement) {
    if (replacement) *replacement = nullptr;
    // No replacement is offered, so the control keeps its own drop target.
    return E_NOTIMPL;
}
STDMETHODIMP BrowserControl::GetExternal(IDispatch** object) {
    if (!object) return E_POINTER;
    *object = external.get();
    // The page's script engine releases what it receives, so the pointer is counted before it is
    // handed out. Pages reach this object as window.external.
    external->AddRef();
    return S_OK;
}
STDMETHODIMP BrowserControl::TranslateUrl(DWORD, LPWSTR, LPWSTR* translated) {
    if (translated) *translated = nullptr;
    // Addresses are left unchanged; links ending in "#" are stopped later, in onBeforeNavigate2().
    return E_NOTIMPL;
}
STDMETHODIMP BrowserControl::FilterDataObject(IDataObject*, IDataObject** replacement) {
    if (replacement) *replacement = nullptr;
    // Clipboard and drag data pass through without a substitute.
    return E_NOTIMPL;
}

}  // namespace ui
