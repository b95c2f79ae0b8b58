/*
 * Queues callbacks in Send and fails them in Poll.
 */
#include "platform/core/NullHttpClient.h"

namespace engine {

void NullHttpClient::Send(const HttpRequest&, std::function<void(const HttpResponse&)> onDone) {
    if (onDone) pending_.push_back(std::move(onDone));
}

void NullHttpClient::Poll() {
    // Taken out first, so a Send made inside a callback waits for the next Poll.
    auto list = std::move(pending_);
    pending_.clear();
    HttpResponse r;
    r.error = "offline";
    for (auto& cb : list) cb(r);
}

} // namespace engine
