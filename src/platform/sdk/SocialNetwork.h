#pragma once
// A social network's SDK as the game uses it: start-up, app activation, a login with read
// permissions, graph requests answered with raw JSON text, a link share, app requests to
// friends carrying a data string, log-out and app events. Answers come through callbacks
// that may run on the SDK's own thread, possibly before the call returns; the game moves them
// to its main thread. NullSocialNetwork stands in where there is none.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class SocialNetwork {
public:
    enum class GraphMethod { Get, Delete };
    // A graph answer: the raw JSON text, or an error (then `json` is empty).
    struct GraphReply {
        std::string json;
        std::string error;
        bool ok() const { return error.empty(); }
    };
    // How a dialog (a share, an app request) ended: cancelled by the player, failed with an
    // error, or done; `raw` is the SDK's own answer text.
    struct DialogResult {
        bool cancelled = false;
        std::string error;
        std::string raw;
        bool ok() const { return !cancelled && error.empty(); }
    };

    virtual ~SocialNetwork() = default;

    virtual bool IsInitialized() const = 0;
    // Starts the SDK; `done` hears whether it is ready (false, logged, when it cannot start).
    virtual void Initialize(std::function<void(bool ready)> done) = 0;
    // Tells the network the app came to the front; dropped before the SDK is ready.
    virtual void ActivateApp() = 0;

    virtual bool IsLoggedIn() const = 0;
    // Logs in asking for these read permissions; `done` hears false, with the reason, when
    // the player cancels or refuses, the SDK is not ready or the login fails.
    virtual void LogIn(const std::vector<std::string>& readPermissions,
                       std::function<void(bool loggedIn, const std::string& error)> done) = 0;
    // Shares and requests go through the network's web dialog rather than its app (for a
    // device without the app).
    virtual void UseWebDialogs() = 0;
    // A graph request for `path` ("/me/friends/"); an error reply when not logged in or the
    // request fails.
    virtual void Graph(const std::string& path, GraphMethod method, std::function<void(const GraphReply&)> done) = 0;
    // Shares a link; an error result when not possible.
    virtual void ShareLink(const std::string& url, std::function<void(const DialogResult&)> done) = 0;
    // Sends an app request with `message` and `data` to the recipients (none: the player picks
    // them in the network's dialog); an error result when not logged in or sending fails.
    virtual void AppRequest(const std::string& message, const std::vector<std::string>& recipients, const std::string& data,
                            std::function<void(const DialogResult&)> done) = 0;
    // Logs out; nothing when nobody is logged in.
    virtual void LogOut() = 0;

    // App events for the network's analytics, with at most one integer parameter; dropped
    // before the SDK is ready.
    virtual void LogAppEvent(const std::string& event) = 0;
    virtual void LogAppEvent(const std::string& event, const std::string& parameter, int value) = 0;
};

} // namespace engine
