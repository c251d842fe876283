#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/BrowserWindow.h"
#include "ui/PageView.h"
#include "ui/WindowHandler.h"

namespace uitest {

// A stand-in for the browser control where no page can load: on each openUrl it plays a
// script of steps on the UI thread, one posted message each, as the real control delivers its
// events between the thread's other messages. An open drops the steps of the one before.
class StandinView final : public ui::PageView {
public:
    // One step: gets the handler of the page and the host window.
    using Step = std::function<void(ui::WindowHandler& handler, HWND host)>;

    static Step complete() {
        return [](ui::WindowHandler& handler, HWND) { handler.onLoadComplete(); };
    }
    static Step event(std::string name, std::vector<std::string> arguments = {}) {
        return [=](ui::WindowHandler& handler, HWND) { handler.onEvent(name, arguments); };
    }
    static Step property(std::string name, std::vector<std::string> values) {
        return [=](ui::WindowHandler& handler, HWND) { handler.setWindowProp(name, values); };
    }
    static Step navigationError(int32_t status) {
        return [=](ui::WindowHandler& handler, HWND) { handler.onNavigateError(status); };
    }
    static Step inspect(std::function<void(HWND)> look) {
        return [=](ui::WindowHandler&, HWND host) { look(host); };
    }
    // Lets the actions that other threads send run until `ready` is set, then sets `holding`
    // and holds the next action sent (for example the one that destroys the window) and plays
    // `then` while that action waits: a page event that came just before it. The test sends that
    // action only once `holding` is set: until then the UI thread may still be running a message
    // another thread sent (the system's own), and would run the action with it. Without an action
    // within a guard time, `then` is not played.
    static Step holdNextAction(HANDLE ready, HANDLE holding, Step then);

    // The scripts the host ran in the page, in order, and the threads they ran on; written from
    // any thread.
    class ScriptLog {
    public:
        // The `nth` script (from 1) that begins with `prefix` fails, as a call into a page
        // whose script broke does; it is not kept.
        void failAt(const std::string& prefix, int nth) {
            std::lock_guard<std::mutex> guard(lock);
            failPrefix = prefix;
            failNth = nth;
        }
        // Keeps `script`; false when it is the one that fails.
        bool add(const std::string& script) {
            std::lock_guard<std::mutex> guard(lock);
            if (failNth > 0 && script.compare(0, failPrefix.size(), failPrefix) == 0 && --failNth == 0) return false;
            scripts.push_back(script);
            threads.push_back(GetCurrentThreadId());
            return true;
        }
        std::vector<DWORD> ranOn() {
            std::lock_guard<std::mutex> guard(lock);
            return threads;
        }
        std::vector<std::string> take() {
            std::lock_guard<std::mutex> guard(lock);
            std::vector<std::string> taken;
            taken.swap(scripts);
            return taken;
        }

    private:
        std::mutex lock;
        std::vector<std::string> scripts;
        std::vector<DWORD> threads;
        std::string failPrefix;
        int failNth = 0;
    };

    // A factory whose views play `script` at every open; `opened` counts the opens and
    // `scripts`, when given, keeps the scripts the host runs.
    static ui::PageViewFactory factory(std::vector<Step> script, std::atomic<int>* opened = nullptr,
                                       ScriptLog* scripts = nullptr);

    void destroy() override;
    void setRect(const RECT&) override {}
    void setFocus() override {}
    void openUrl(const std::string& url, ui::WindowHandler* handler) override;
    ComVariant execJScript(const std::string& script) override {
        if (scripts && !scripts->add(script)) throw std::runtime_error("JScript execution error");
        return ComVariant::fromString(std::wstring(script.begin(), script.end()));
    }
    bool translateAccelerator(MSG*) override { return false; }
    ui::WindowHandler* getHandler() const override { return handler; }

private:
    StandinView(ui::BrowserWindow& host, std::vector<Step> script, std::atomic<int>* opened, ScriptLog* scripts);
    ~StandinView() = default;
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    ui::BrowserWindow& host;
    std::vector<Step> script;
    std::atomic<int>* opened;
    ScriptLog* scripts;
    ui::WindowHandler* handler = nullptr;
    HWND messages = nullptr;
    LONG_PTR generation = 0;  // of the latest open; steps of earlier opens are not played
};

}  // namespace uitest
