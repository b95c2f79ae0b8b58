#include "services/InternetHandler.h"

#include "platform/core/HttpClient.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "services/ServiceSettings.h"

void InternetHandler::Awake() { Instance = this; }

void InternetHandler::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void InternetHandler::CheckInternetConnection(std::function<void(bool)> action) { StartCoroutine(Probe(std::move(action))); }

engine::Routine InternetHandler::Probe(std::function<void(bool)> action) {
    engine::HttpClient* http = world().services().http;
    std::string url = probeUrl.empty() ? ServiceSettings::Shared().connectivityProbeUrl : probeUrl;
    if (!http || url.empty()) {
        LOGI("Network") << (http ? "no connectivity probe address set" : "no network back end") << "; playing offline";
        // On the next frame, as the offline back end answers: a start without a server keeps
        // the same pace whichever way it is offline.
        co_await engine::NextFrame();
        if (action) action(false);
        co_return;
    }
    engine::HttpRequest request;
    request.url = url;
    request.connectTimeoutSeconds = timeOut;
    request.totalTimeoutSeconds = timeOut;
    request.maxBytes = 1024 * 1024;
    engine::HttpClient::Awaiter reply = http->Fetch(request);
    // Counted in frame time, so a test (or a paused start) sees the same time-out the player
    // would; unscaled, so a start under a paused time scale still ends.
    while (!reply.pending->done && timer <= timeOut) {
        co_await engine::NextFrame();
        timer += world().time().unscaledDeltaTime;
    }
    if (timer > timeOut) failed = true;
    bool connected = !failed && reply.pending->done && reply.pending->response.ok();
    if (connected)
        LOGI("Network") << "connected";
    else if (failed)
        LOGI("Network") << "the connectivity probe timed out after " << timeOut << " s; playing offline";
    else
        LOGI("Network") << "no connection (" << (reply.pending->response.error.empty() ? "status " + std::to_string(reply.pending->response.status)
                                                                                       : reply.pending->response.error)
                        << "); playing offline";
    if (action) action(connected);
}
