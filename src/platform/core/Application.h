#pragma once
// The application as the operating system sees it: a quit the game asks for (the window loop
// and the headless runner watch IsQuitRequested and end after the current frame), the
// pause and resume of the whole app (a phone sent to the background, a window losing focus),
// and links handed to the system's browser or store.
#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace engine {

class Application {
public:
    // Asks the app to end after the current frame. Safe from any thread.
    static void RequestQuit() { quitRequested_ = true; }
    static bool IsQuitRequested() { return quitRequested_; }
    // Forgets a request (a new session in the same process: tests, a restarted world).
    static void ClearQuitRequest() { quitRequested_ = false; }

    // Listeners hear `true` when the app goes to the background and `false` when it comes
    // back. Main thread only. Returns an id for RemovePauseListener.
    static int AddPauseListener(std::function<void(bool paused)> fn) {
        int id = ++nextListenerId_;
        PauseListeners().push_back({id, std::move(fn)});
        return id;
    }
    static void RemovePauseListener(int id) {
        auto& list = PauseListeners();
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->first == id) {
                list.erase(it);
                return;
            }
    }
    // The platform calls this on every change; a repeat of the current state is ignored.
    static void NotifyPause(bool paused) {
        if (paused == paused_) return;
        paused_ = paused;
        // A copy: a listener may add or remove listeners while it runs.
        auto list = PauseListeners();
        for (auto& entry : list)
            if (entry.second) entry.second(paused);
    }
    static bool IsPaused() { return paused_; }

    // Hands a link to the system. Only http, https and store ("market") links are passed on;
    // anything else is refused (logged), since links can come from downloaded configuration.
    // Without a handler (headless, tests) the link is only logged. True when it was handed on.
    static bool OpenURL(const std::string& url) {
        std::string_view u = url;
        bool allowed = u.substr(0, 7) == "http://" || u.substr(0, 8) == "https://" || u.substr(0, 9) == "market://";
        if (!allowed) {
            LOGW("App") << "refused to open a link that is not a web or store address";
            return false;
        }
        if (urlOpener_) return urlOpener_(url);
        LOGI("App") << "no browser on this platform; would open " << url;
        return false;
    }
    // The app installs the system's opener (the window's back end), which answers whether
    // the link opened; empty removes it.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener) { urlOpener_ = std::move(opener); }

private:
    using Listener = std::pair<int, std::function<void(bool)>>;
    static std::vector<Listener>& PauseListeners() {
        static std::vector<Listener> list;
        return list;
    }
    inline static std::atomic<bool> quitRequested_{false};
    inline static bool paused_ = false;
    inline static int nextListenerId_ = 0;
    inline static std::function<bool(const std::string&)> urlOpener_;
};

} // namespace engine
