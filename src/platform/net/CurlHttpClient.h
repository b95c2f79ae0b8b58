#pragma once
// Web requests on one worker thread through libcurl. Replies are queued and handed to their
// callbacks on the main thread by Poll(), which the world's frame calls.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/core/HttpClient.h"

namespace engine {

class CurlHttpClient : public HttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    void Send(const HttpRequest& request, std::function<void(const HttpResponse&)> onDone) override;
    void Poll() override;
    // Requests sent and not yet handed back.
    size_t InFlight() const;

private:
    struct Job {
        HttpRequest request;
        std::function<void(const HttpResponse&)> onDone;
        HttpResponse response;
    };
    void WorkerLoop();
    static HttpResponse Perform(const HttpRequest& request);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::deque<Job> finished_;
    size_t inFlight_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace engine
