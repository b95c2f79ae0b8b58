/*
 * Runs HTTP requests on worker threads and returns the replies on the thread that calls Poll. Send
 * queues a job, a worker takes it and runs Perform without the lock, then moves it to the finished
 * queue, from which Poll calls its callback. One mutex guards both queues, the count and the stop
 * flag. Jobs not handed out by Poll before destruction never get their callback.
 */
#include "platform/net/CurlHttpClient.h"

#include <curl/curl.h>

#include "platform/core/Log.h"

namespace engine {
namespace {

struct Sink {
    std::string* body;
    size_t maxBytes;
    bool overflow = false;
};

size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t n = size * count;
    // Tested before appending, so the body never exceeds the limit: at 90 of 100 bytes, a 16-byte
    // chunk is refused whole.
    if (sink->body->size() + n > sink->maxBytes) {
        sink->overflow = true;
        return 0;  // makes curl stop with a write error
    }
    sink->body->append(data, n);
    return n;
}

// rfind from position 0 can match only at the start. The comparison is case-sensitive.
bool SchemeAllowed(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

} // namespace

CurlHttpClient::CurlHttpClient() {
    // A function-local static, so libcurl is set up once however many clients exist, and before
    // the first worker starts.
    static CurlGlobal global;
    for (int i = 0; i < kWorkers; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

CurlHttpClient::~CurlHttpClient() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that a worker about to sleep cannot miss the wake-up.
        stopping_ = true;
    }
    wake_.notify_all();
    // Waits for running transfers to end, because the workers still use the members.
    for (std::thread& t : workers_) t.join();
}

void CurlHttpClient::Send(const HttpRequest& request, std::function<void(const HttpResponse&)> onDone) {
    std::lock_guard lock(mutex_);
    ++inFlight_;
    queue_.push_back({request, std::move(onDone), {}});
    wake_.notify_one();
}

size_t CurlHttpClient::InFlight() const {
    std::lock_guard lock(mutex_);
    return inFlight_;
}

void CurlHttpClient::Poll() {
    std::deque<Job> done;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole batch under the lock lets callbacks run outside it, so they may call
        // Send or InFlight without deadlock.
        done.swap(finished_);
        inFlight_ -= done.size();
    }
    for (Job& j : done)
        if (j.onDone) j.onDone(j.response);
}

void CurlHttpClient::WorkerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Tested before the queue is used, so jobs still waiting at shutdown are dropped.
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        job.response = Perform(job.request);
        std::lock_guard lock(mutex_);
        finished_.push_back(std::move(job));
    }
}

HttpResponse CurlHttpClient::Perform(const HttpRequest& request) {
    HttpResponse out;
    if (!SchemeAllowed(request.url)) {
        out.error = "only http and https addresses are fetched";
        return out;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        out.error = "curl init failed";
        return out;
    }
    Sink sink{&out.body, request.maxBytes};
    // Declared out here because curl does not copy CURLOPT_POSTFIELDS; the text must live until
    // the transfer ends.
    std::string form;
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // The check above sees only the first address; this holds redirects to the same schemes.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Keeps curl from using signals for timeouts, which is unsuitable with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "LaneDash/0.1");
    if (request.method == HttpRequest::Method::PostForm) {
        for (const auto& [k, v] : request.form) {
            // Escaping keeps separators inside values apart from real ones: key "a b" with value
            // "1&2" becomes a%20b=1%262.
            char* ek = curl_easy_escape(curl, k.c_str(), static_cast<int>(k.size()));
            char* ev = curl_easy_escape(curl, v.c_str(), static_cast<int>(v.size()));
            if (!form.empty()) form += '&';
            form += ek ? ek : "";
            form += '=';
            form += ev ? ev : "";
            curl_free(ek);
            curl_free(ev);
        }
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, form.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(form.size()));
    }
    CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    out.status = static_cast<int>(status);
    // Tested before `rc`, since a refused chunk also makes curl fail. An oversized reply keeps its
    // status but loses its body; other failures set the status to 0. A 404 is no curl error here
    // and returns with its status and body.
    if (sink.overflow) {
        out.error = "reply too large";
        out.body.clear();
    } else if (rc != CURLE_OK) {
        out.error = curl_easy_strerror(rc);
        out.status = 0;
    }
    if (!out.error.empty()) LOGW("Http") << request.url << ": " << out.error;
    return out;
}

} // namespace engine
