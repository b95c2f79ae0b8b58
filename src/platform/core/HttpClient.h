#pragma once
// Web requests. Back ends run them off the main thread and hand the reply back to it: the
// callback, or the routine awaiting the request, always runs on the main thread during a
// frame. An HTTP error status is still a reply (ok() false, body kept); a transport failure
// has status 0 and an error text. NullHttpClient is the one with no network at all.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Routine.h"

namespace engine {

struct HttpRequest {
    enum class Method { Get, PostForm };
    Method method = Method::Get;
    std::string url;
    std::vector<std::pair<std::string, std::string>> form;  // PostForm fields, in order
    float connectTimeoutSeconds = 10;
    float totalTimeoutSeconds = 30;
    size_t maxBytes = 16 * 1024 * 1024;  // larger replies fail with "too large"
};

struct HttpResponse {
    int status = 0;          // 0: no HTTP reply at all
    std::string body;
    std::string error;       // empty when an HTTP reply arrived
    bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

// Shared between a pending request and whoever awaits it.
struct HttpPending {
    bool done = false;
    HttpResponse response;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Starts a request; `onDone` runs on the main thread once it has finished. Only http and
    // https addresses are fetched; anything else fails at once with an error.
    virtual void Send(const HttpRequest& request, std::function<void(const HttpResponse&)> onDone) = 0;
    // Hands finished replies to their callbacks. The world's frame calls this.
    virtual void Poll() = 0;
    // Requests sent and not yet handed back. A runner that steps frames faster than real time
    // (headless) paces itself to the wall clock while this is not zero, so time-outs counted in
    // frame time mean what they say against a real server.
    virtual size_t InFlight() const { return 0; }

    // Awaitable form for routines: `HttpResponse r = co_await http.Fetch(req);`
    struct Awaiter {
        std::shared_ptr<HttpPending> pending;
        bool await_ready() const { return pending->done; }
        void await_suspend(Routine::Handle h) const {
            RoutineState* root = h.promise().root;
            root->leaf = h;
            auto p = pending;
            root->ready = [p] { return p->done; };
        }
        HttpResponse await_resume() const { return pending->response; }
    };
    Awaiter Fetch(const HttpRequest& request);
    Awaiter Get(const std::string& url);
    Awaiter PostForm(const std::string& url, std::vector<std::pair<std::string, std::string>> form);
};

} // namespace engine
