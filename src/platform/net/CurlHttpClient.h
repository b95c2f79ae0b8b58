#pragma once
// Web requests on a few worker threads through libcurl, so one slow or hung request (a large
// picture, a server that never answers) does not hold up the others. Replies are queued and handed to their
// callbacks on the main thread by Poll(), which the world's frame calls.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/HttpClient.h"

namespace engine {

class CurlHttpClient : public HttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    void Send(const HttpRequest& request, std::function<void(const HttpResponse&)> onDone) override;
    void Poll() override;
    // Requests sent and not yet handed back.
    size_t InFlight() const override;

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
    static constexpr int kWorkers = 4;
    std::vector<std::thread> workers_;
};

} // namespace engine
