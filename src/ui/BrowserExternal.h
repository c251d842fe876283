#pragma once

#include <oaidl.h>

#include <string>
#include <vector>

#include "BrowserControl.h"

namespace ui {

// The page's `window.external`: five methods by late binding (getLocale, notify, log,
// setWindowProp, delay) whose arguments arrive as texts and go to the control's handler.
// It lives as long as its control: AddRef and Release are the control's.
class BrowserControl::BrowserExternal : public IDispatch {
public:
    enum MethodId { kGetLocale = 1, kNotify, kLog, kSetWindowProp, kDelay };
    // The longest sleep one `delay` call gets.
    static const long kMaxDelayMs = 1000;

    explicit BrowserExternal(BrowserControl& owner) : ownerControl(owner) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override { return ownerControl.AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return ownerControl.Release(); }

    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
    // Errors inside a method only reach the log; only the call's form is answered with an error.
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                        EXCEPINFO* exception, UINT* argumentError) override;

private:
    void call(DISPID id, const std::vector<std::string>& arguments, VARIANT* result);
    void getLocale(VARIANT* result);
    void notify(const std::vector<std::string>& arguments);
    void log(const std::vector<std::string>& arguments);
    void setWindowProp(const std::vector<std::string>& arguments);
    void delay(const std::vector<std::string>& arguments);

    BrowserControl& ownerControl;
};

}  // namespace ui
