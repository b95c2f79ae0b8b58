/*
 * Brings in two JSON configuration documents, one after the other, and leaves them parsed in the
 * Instance that the static accessors read. LoadServerData starts the coroutine Load, which waits
 * for each reply frame by frame, turns to ReadPackaged when it has none, and parses the two bodies
 * only once both are in. Awake has to run before that, since it fills in the packaged file names
 * that Load copies at its start.
 */
#include "services/ServerDataHandler.h"

#include <fstream>
#include <sstream>

#include "platform/core/HttpClient.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "services/CorvelLibHandler_Corvel.h"
#include "services/OutsideText.h"
#include "services/PluginManager.h"
#include "services/ServerDataReader.h"
#include "services/ServiceSettings.h"
#include "services/TimedReply.h"

void ServerDataHandler::Awake() {
    Instance = this;
    const ServiceSettings& settings = ServiceSettings::Shared();
    // A name already set on the component wins; the settings only fill an empty one.
    if (CommomDataFileName.empty()) CommomDataFileName = settings.commonDataFile;
    if (BaseDataFileName.empty()) BaseDataFileName = settings.baseDataFile;
}

void ServerDataHandler::OnDestroy() {
    // If another handler has since taken over Instance, destroying this one must not clear the
    // other's pointer.
    if (Instance == this) Instance = nullptr;
}

const char* ServerDataHandler::ConfigSourceName() {
    if (!Instance) return "none";
    switch (Instance->baseSource) {
    case Source::Server:
        return "server";
    case Source::Packaged:
        return "packaged";
    case Source::None:
        break;
    }
    return "none";
}

void ServerDataHandler::LoadServerData() {
    // The flag is not reset afterwards, so a repeated call does nothing, even once the first load
    // has finished.
    if (started_) return;
    started_ = true;
    StartCoroutine(Load());
}

std::string ServerDataHandler::ReadPackaged(const std::string& name) const {
    // The name is a setting, but it still never leaves the content folder.
    if (!outside::IsStoreIdentifier(name) || name.find("..") != std::string::npos) {
        LOGE("Config") << "the packaged document name \"" << name << "\" is not a plain file name; not read";
        return {};
    }
    std::string path = world().services().contentDir + "/" + name + ".txt";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        LOGE("Config") << "cannot read the packaged document " << path;
        return {};
    }
    // One byte more than the cap: an oversized file arrives longer than kMaxConfigReply, so the
    // reader refuses it for its size instead of parsing a cut-off text.
    std::string text(outside::kMaxConfigReply + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

engine::Routine ServerDataHandler::Load() {
    PluginManager* hub = PluginManager::Instance;
    // Sampled once, so both documents follow the same decision even if the connection changes
    // during the waits.
    bool online = hub && hub->isInternetAvailable;
    engine::HttpClient* http = world().services().http;

    // One document: asked of the server when online, else (or on a transport failure) read
    // from its packaged copy.
    struct Doc {
        const char* name;
        std::string url;
        std::string packaged;
        std::string body;
        Source source = Source::None;
        bool read = false;
    };
    Doc docs[2] = {{"CommonData", hub ? hub->CommonDataURL : std::string(), CommomDataFileName},
                   {"BaseData", hub ? hub->BaseDataURL : std::string(), BaseDataFileName}};
    for (Doc& d : docs) {
        if (online && !d.url.empty()) {
            engine::HttpRequest request;
            request.url = d.url;
            request.connectTimeoutSeconds = timeOut;
            request.totalTimeoutSeconds = timeOut;
            request.maxBytes = outside::kMaxConfigReply;
            // Each document gets its own time budget, and the second request starts after the
            // first has ended. With timeOut at 10, two silent addresses hold the start for about
            // 20 seconds.
            TimedReply reply(http, request, timeOut);
            while (reply.Pending()) {
                co_await engine::NextFrame();
                reply.Wait(world().time().unscaledDeltaTime);
            }
            engine::HttpResponse r = reply.Result();
            if (r.error.empty()) {
                // Any HTTP reply, an error status too, is the server's answer.
                if (!r.ok()) LOGW("Config") << d.name << ": the server answered with status " << r.status;
                // An empty body from the server counts as read too, so the packaged copy is not
                // tried for it.
                d.body = std::move(r.body);
                d.source = Source::Server;
                d.read = true;
            } else {
                LOGI("Config") << d.name << ": no reply from the server (" << r.error << "); using the packaged copy";
            }
        } else if (online) {
            LOGI("Config") << d.name << ": no address set; using the packaged copy";
        }
        if (!d.read) {
            d.body = ReadPackaged(d.packaged);
            if (!d.body.empty()) {
                d.source = Source::Packaged;
                d.read = true;
            }
        }
    }

    // From here to the end there is no co_await, so clearing, parsing and handing over happen in
    // one go, with no frame in between.
    CommonData.reset();
    BaseData.reset();
    commonSource = baseSource = Source::None;
    if (docs[0].read) {
        CommonData = ServerDataReader::ParseCommonData(docs[0].body, docs[0].name);
        if (CommonData) commonSource = docs[0].source;
    }
    if (docs[1].read) {
        BaseData = ServerDataReader::ParseBaseData(docs[1].body, docs[1].name);
        if (BaseData) baseSource = docs[1].source;
    }
    // A reply the reader could not use still came from the server: its document keeps the
    // defaults rather than someone else's values.
    if (!CommonData && docs[0].source == Source::Server) CommonData = std::make_unique<::CommonData>();
    if (!BaseData && docs[1].source == Source::Server) {
        LOGW("Config") << "BaseData: the server's reply was not usable; the game goes on with the defaults";
        // baseSource stays None here. After an error page, for instance, BaseData holds the
        // defaults while ConfigSourceName answers "none".
        BaseData = std::make_unique<::BaseData>();
    }

    if (online && CorvelLibHandler_Corvel::Instance) CorvelLibHandler_Corvel::Instance->LoadWebView();
    // The hub is looked up again because the pointer taken at the start may be out of date after
    // the waits.
    if (BaseData && PluginManager::Instance) PluginManager::Instance->lastShown = BaseData->AdsDelay.AdToAdDelay;
    // Set before the hub is called, so code run from OnServerDataLoaded already sees it as true.
    // It is also set when neither document could be read.
    isInitilized = true;
    LOGI("Config") << "configuration: " << ConfigSourceName();
    if (PluginManager::Instance) PluginManager::Instance->OnServerDataLoaded();
}
