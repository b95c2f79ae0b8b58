#pragma once
// The social network of a build without one: it never becomes ready, nobody logs in, every
// request and dialog answers with an error at once and events are dropped, so a login screen
// carries on as after a failed login.
#include "platform/sdk/SocialNetwork.h"

namespace engine {

class NullSocialNetwork : public SocialNetwork {
public:
    bool IsInitialized() const override { return false; }
    void Initialize(std::function<void(bool ready)> done) override;
    void ActivateApp() override {}
    bool IsLoggedIn() const override { return false; }
    void LogIn(const std::vector<std::string>& readPermissions, std::function<void(bool loggedIn, const std::string& error)> done) override;
    void UseWebDialogs() override {}
    void Graph(const std::string& path, GraphMethod method, std::function<void(const GraphReply&)> done) override;
    void ShareLink(const std::string& url, std::function<void(const DialogResult&)> done) override;
    void AppRequest(const std::string& message, const std::vector<std::string>& recipients, const std::string& data,
                    std::function<void(const DialogResult&)> done) override;
    void LogOut() override {}
    void LogAppEvent(const std::string& event) override {}
    void LogAppEvent(const std::string& event, const std::string& parameter, int value) override {}
};

} // namespace engine
