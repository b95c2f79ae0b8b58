/*
 * Builds the awaitable requests on top of Send, which a back end supplies.
 */
#include "platform/core/HttpClient.h"

namespace engine {

HttpClient::Awaiter HttpClient::Fetch(const HttpRequest& request) {
    auto pending = std::make_shared<HttpPending>();
    // The callback and the awaiter share the record, so it outlives whichever goes first. The
    // response is stored before done, the flag the waiting routine tests.
    Send(request, [pending](const HttpResponse& r) {
        pending->response = r;
        pending->done = true;
    });
    return Awaiter{pending};
}

HttpClient::Awaiter HttpClient::Get(const std::string& url) {
    HttpRequest r;
    r.url = url;
    return Fetch(r);
}

HttpClient::Awaiter HttpClient::PostForm(const std::string& url, std::vector<std::pair<std::string, std::string>> form) {
    HttpRequest r;
    r.method = HttpRequest::Method::PostForm;
    r.url = url;
    r.form = std::move(form);
    return Fetch(r);
}

} // namespace engine
