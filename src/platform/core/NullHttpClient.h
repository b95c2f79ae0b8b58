#pragma once
// No network: the web client of a world nobody gave one, and of the offline and headless game.
// Every request fails on the next poll with the error "offline", like a device with no
// connection, so callers take their failure path on the main thread as they would for real.
#include <functional>
#include <vector>

#include "platform/core/HttpClient.h"

namespace engine {

class NullHttpClient : public HttpClient {
public:
    void Send(const HttpRequest& request, std::function<void(const HttpResponse&)> onDone) override;
    void Poll() override;

private:
    std::vector<std::function<void(const HttpResponse&)>> pending_;
};

} // namespace engine
