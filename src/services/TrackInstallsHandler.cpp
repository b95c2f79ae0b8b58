/*
 * Sends one GET to the install counter and marks success in the settings store, so later launches
 * skip the request. StartCounting decides whether a request is needed and builds its address, then
 * Count waits for the reply. isInitialized means this step is over, whether it was skipped,
 * succeeded or failed.
 */
#include "services/TrackInstallsHandler.h"

#include <cstdio>
#include <string>

#include "platform/core/HttpClient.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "services/ServiceSettings.h"
#include "state/GameConstants_Corvel.h"
#include "state/SaveLoadData.h"

namespace {

// Works byte by byte: a space becomes %20, and a two-byte UTF-8 character becomes two escapes. The
// unsigned type keeps bytes above 127 from being printed as negative numbers.
std::string QueryEscape(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-') {
            out += static_cast<char>(c);
        } else {
            // Room for '%', two hex digits and the terminating zero.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

} // namespace

void TrackInstallsHandler::StartCounting() {
    engine::KeyValueStore* store = SaveLoadData::Store();
    const ServiceSettings& settings = ServiceSettings::Shared();
    engine::HttpClient* http = world().services().http;
    if (!store || store->HasKey(GameConstants_Corvel::INSTALLCOUNT_INCREASE) || settings.trackServer.empty() || !http) {
        isInitialized = true;
        return;
    }
    // kPath starts with a slash, so trailing ones are dropped from the base.
    std::string base = settings.trackServer;
    while (!base.empty() && base.back() == '/') base.pop_back();
    StartCoroutine(Count(base + kPath + QueryEscape(settings.applicationIdentifier)));
}

// The address is taken by value because the coroutine outlives the caller's temporary string.
engine::Routine TrackInstallsHandler::Count(std::string url) {
    engine::HttpResponse reply = co_await world().services().http->Get(url);
    if (reply.ok()) {
        LOGI("Installs") << "Download count increased Successfully";
        if (engine::KeyValueStore* store = SaveLoadData::Store()) {
            store->SetString(GameConstants_Corvel::INSTALLCOUNT_INCREASE, "Increased");
            store->Save();
        }
    } else {
        LOGI("Installs") << "Download count couldn't be increased";
    }
    isInitialized = true;
}
