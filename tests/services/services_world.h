#pragma once
// A headless game with the service hub on a real SQLite store in a temporary folder, a fixed
// clock, a language table with a French column (selected, so every translated text is told
// apart from its key), and a web client the test controls: offline by default, or one whose
// replies the test scripts by address. The hub gets the desktop SDK stand-ins, whose dialogs
// and notifications a test can watch, unless it asks for the null ones.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/desktop/DesktopNativeLayer.h"
#include "app/desktop/DesktopSeams.h"
#include "localisation/LanguageHandler.h"
#include "localisation/TextReader.h"
#include "platform/core/Application.h"
#include "platform/core/HttpClient.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/CorvelLibHandler_Corvel.h"
#include "services/MainThread.h"
#include "services/PluginManager.h"
#include "services/ServerDataHandler.h"
#include "services/ServiceHub.h"
#include "services/ServiceOverlay.h"
#include "services/ServiceSettings.h"
#include "services/ToastPopupScript.h"
#include "state/GameConstants_Corvel.h"
#include "state/GameDataHandler.h"
#include "state/state_test_world.h"

namespace servicestest {

// Replies by address on the next poll (or after `lateBy` more polls); an address without a
// script never answers.
class ScriptedHttpClient : public engine::HttpClient {
public:
    std::map<std::string, engine::HttpResponse> replies;
    std::map<std::string, int> lateBy;
    std::vector<std::string> asked;

    void Send(const engine::HttpRequest& request, std::function<void(const engine::HttpResponse&)> onDone) override {
        asked.push_back(request.url);
        auto it = replies.find(request.url);
        int polls = lateBy.count(request.url) ? lateBy[request.url] : 0;
        if (it != replies.end()) due_.push_back({polls, it->second, std::move(onDone)});
    }
    void Poll() override {
        std::vector<Due> now, later;
        for (auto& d : due_) (d.polls-- <= 0 ? now : later).push_back(std::move(d));
        due_ = std::move(later);
        for (auto& d : now)
            if (d.cb) d.cb(d.reply);
    }
    static engine::HttpResponse Ok(std::string body) {
        engine::HttpResponse r;
        r.status = 200;
        r.body = std::move(body);
        return r;
    }
    static engine::HttpResponse TransportError() {
        engine::HttpResponse r;
        r.error = "could not connect";
        return r;
    }

private:
    struct Due {
        int polls;
        engine::HttpResponse reply;
        std::function<void(const engine::HttpResponse&)> cb;
    };
    std::vector<Due> due_;
};

inline const char* kLanguageTable =
    "Key\tEnglish\tRussian\tFrench\n"
    "Network Not Available\tNetwork Not Available\t\tRéseau indisponible\n"
    "Internet Not Available\tInternet Not Available\t\tInternet indisponible\n"
    "Please Wait Ad Loading\tPlease Wait Ad Loading\t\tPublicité en chargement\n"
    "Coins added successfully\tCoins added successfully\t\tpièces ajoutées\n"
    "Diamonds added successfully\tDiamonds added successfully\t\tdiamants ajoutés\n"
    "Do you want to exit?\tDo you want to exit?\t\tVoulez-vous quitter ?\n"
    "Yes\tYes\t\tOui\n"
    "No\tNo\t\tNon\n";
constexpr int kFrench = 2;

class ServicesWorld {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    enum class Seams { Desktop, Null };

    // The game's server of an online world; nothing answers there unless a test scripts it.
    static constexpr const char* kServer = "http://game.test";

    // `server`: the online world's server address (default kServer).
    explicit ServicesWorld(bool online = false, Seams seams = Seams::Desktop, const std::string& server = "") : state() {
        engine::Application::ClearQuitRequest();
        ServiceSettings::SetServerOverride(online ? (server.empty() ? kServer : server) : "");
        ServiceSettings::ResetShared();
        Localization::TextReader::LoadFromText(kLanguageTable);
        LanguageHandler::SetCurrentLanguageIndex(kFrench);
        if (online) world().services().http = &http;
        hub = BuildServiceHub(world(), nullptr, seams == Seams::Desktop ? DesktopSeams(world()) : ServiceSeams{});
        state.world->CreateObject("GameDataHandler")->AddComponent<GameDataHandler>();
    }
    ~ServicesWorld() {
        // Queued calls capture this world's objects: run them while it still lives.
        MainThread::Drain();
        engine::Application::NotifyPause(false);
        GameConstants_Corvel::DATE_TIME_URL.clear();
        state.Close(false);
        Localization::TextReader::Unload();
        ServiceSettings::SetServerOverride("");
        ServiceSettings::ResetShared();
        engine::Application::ClearQuitRequest();
    }

    engine::World& world() { return *state.world; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world().Frame(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    void PressBack(engine::Key key = engine::Key::Escape) {
        world().input().QueueKey(key, true);
        Frames(1);
        world().input().QueueKey(key, false);
        Frames(1);
    }

    // Answers the connectivity probe (call before the first frame) and runs the start-up. The
    // configuration documents the test has not scripted fail to arrive, so the packaged
    // copies are used.
    void StartOnline() {
        world().services().http = &http;
        ServiceSettings& settings = ServiceSettings::Shared();
        if (settings.server.empty()) {
            // An offline world going online before its first frame: its server is set now.
            settings.PointAtServer(kServer);
            hub->CommonDataURL = settings.commonDataUrl;
            hub->BaseDataURL = settings.baseDataUrl;
        }
        http.replies[settings.connectivityProbeUrl] = ScriptedHttpClient::Ok("<html></html>");
        for (const std::string& doc : {settings.commonDataUrl, settings.baseDataUrl})
            if (!doc.empty() && !http.replies.count(doc)) http.replies[doc] = ScriptedHttpClient::TransportError();
        Frames(5);
    }
    // Scripts the server's BaseData document.
    void ServeBaseData(const std::string& json) { http.replies[ServiceSettings::Shared().baseDataUrl] = ScriptedHttpClient::Ok(json); }
    // The remote configuration, made empty on first use.
    BaseData& Config() {
        auto& doc = ServerDataHandler::Instance->BaseData;
        if (!doc) doc = std::make_unique<BaseData>();
        return *doc;
    }

    ServiceOverlay* overlay() { return ServiceOverlay::Of(world()); }
    ToastPopupScript* toast() { return overlay()->toast; }
    CorvelLibHandler_Corvel* bridge() { return CorvelLibHandler_Corvel::Instance; }
    DesktopNativeLayer* native() { return static_cast<DesktopNativeLayer*>(bridge()->nativeFunctionalities.get()); }

    statetest::StateTestWorld state;
    ScriptedHttpClient http;
    PluginManager* hub = nullptr;
};

} // namespace servicestest
