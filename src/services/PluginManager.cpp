#include "services/PluginManager.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/HttpClient.h"
#include "platform/core/ImageDecode.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/NullGameServices.h"
#include "platform/sdk/NullSocialNetwork.h"
#include "services/AdmobHandler_Corvel.h"
#include "services/BaseData.h"
#include "services/FacebookAdsHandler.h"
#include "services/IronSourceHandler.h"
#include "services/LumoAdsHandler_Corvel.h"
#include "services/VungleAdHandler_Corvel.h"
#include "services/BridgeManager_Corvel.h"
#include "services/CorvelLibHandler_Corvel.h"
#include "services/InternetHandler.h"
#include "services/MainThread.h"
#include "services/OutsideText.h"
#include "services/ServerDataHandler.h"
#include "services/ServiceSettings.h"
#include "services/ShownText.h"
#include "services/TimedReply.h"
#include "services/ToastPopupScript.h"
#include "services/TrackInstallsHandler.h"
#include "state/DeviceClock.h"
#include "state/GameConstants_Corvel.h"
#include "state/GameData.h"
#include "state/GameDataHandler.h"
#include "state/Modules.h"
#include "state/ServerTime.h"

namespace {

bool IsNetwork(ADS a) { return a == ADS::LUMO || a == ADS::ADMOB || a == ADS::VUNGLE || a == ADS::IRONSOURCE || a == ADS::FACEBOOK; }

bool HoldsNothing(ADS slot) { return slot == ADS::NONE || slot == ADS::LOADING || slot == ADS::NEWREQUEST; }

const std::vector<ADS>& NoNetworks() {
    static const std::vector<ADS> none;
    return none;
}

bool Contains(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

template <typename T> T* Ensure(engine::GameObject* obj) {
    if (T* existing = obj->GetComponent<T>()) return existing;
    return obj->AddComponent<T>();
}

} // namespace

// One advert slot's state, seen through references so the interstitial and the rewarded slot
// share one request and one advance step.
struct PluginManager::Slot {
    ADS& loaded;
    int& index;
    int& rotation;
    int& backupInGame;
    int& failures;
    const std::vector<ADS>& list;
    ADSHOWINGTYPE type;
    int backupCount;
    bool rewarded;
};

PluginManager::Slot PluginManager::InterstitialSlot() {
    const BaseData* b = ServerDataHandler::Base();
    return Slot{LoadedAd,
                RequestInterstitialIndex,
                RotationInterstitialAdsPreference,
                BackupRotationalInterstitialAdsCountInGame,
                interstitialFailures_,
                b ? b->InterstitialAds : NoNetworks(),
                b ? b->InterstitialAdsShowingType : ADSHOWINGTYPE::NORMAL,
                b ? b->BackupRotationalInterstitialAdsCount : 0,
                false};
}

PluginManager::Slot PluginManager::RewardedSlot() {
    const BaseData* b = ServerDataHandler::Base();
    return Slot{LoadedRewardedAd,
                RewardedVideoAdIndex,
                RotationRewardedAdsPreference,
                BackupRotationalRewardedAdsCountInGame,
                rewardedFailures_,
                b ? b->RewardVideoAds : NoNetworks(),
                b ? b->RewardedAdsShowingType : ADSHOWINGTYPE::NORMAL,
                b ? b->BackupRotationalRewardedAdsCount : 0,
                true};
}

void PluginManager::Awake() {
    Instance = this;
    if (!gameObject()->transform()->parent()) gameObject()->DontDestroyOnLoad();
    // The cursors and the level-failed count start over with each process.
    RotationInterstitialAdsPreference = -1;
    RotationRewardedAdsPreference = -1;
    LevelFailCount = 0;
    const ServiceSettings& settings = ServiceSettings::Shared();
    CommonDataURL = settings.commonDataUrl;
    BaseDataURL = settings.baseDataUrl;
    isPotraitGame = settings.isPotraitGame;
    NextScene = settings.nextScene;
    if (!gameServices) gameServices = std::make_unique<engine::NullGameServices>();
    if (!socialNetwork) socialNetwork = std::make_unique<engine::NullSocialNetwork>();
    currentDateTime = DeviceClock::Now();
    clockTakenAt_ = world().time().unscaledTime;
}

void PluginManager::Start() {
    if (InternetHandler::Instance)
        InternetHandler::Instance->CheckInternetConnection([](bool connected) {
            if (Instance) Instance->OnConnectivityChecked(connected);
        });
    else
        OnConnectivityChecked(false);
}

void PluginManager::Update() { lastShown += world().time().deltaTime; }

void PluginManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void PluginManager::AddAdNetwork(ADS id, std::unique_ptr<engine::AdNetwork> network) {
    if (!network) return;
    AdNetworkHandler* handler = nullptr;
    switch (id) {
    case ADS::ADMOB: handler = Ensure<AdmobHandler_Corvel>(gameObject()); break;
    case ADS::LUMO: handler = Ensure<LumoAdsHandler_Corvel>(gameObject()); break;
    case ADS::VUNGLE: handler = Ensure<VungleAdHandler_Corvel>(gameObject()); break;
    case ADS::IRONSOURCE: handler = Ensure<IronSourceHandler>(gameObject()); break;
    case ADS::FACEBOOK: handler = Ensure<FacebookAdsHandler>(gameObject()); break;
    default:
        LOGW("Ads") << "no advert network handler for " << AdsName(id) << "; its SDK is not used";
        return;
    }
    handler->Attach(id, std::move(network));
    handlers_[id] = handler;
}

AdNetworkHandler* PluginManager::Handler(ADS network) const {
    auto it = handlers_.find(network);
    return it == handlers_.end() ? nullptr : it->second;
}

engine::AdNetwork* PluginManager::Network(ADS network) const {
    AdNetworkHandler* handler = Handler(network);
    return handler ? handler->sdk() : nullptr;
}

// ---- Start-up ----

void PluginManager::OnConnectivityChecked(bool isConnected) {
    if (probeStarted_) return;
    probeStarted_ = true;
    isInternetAvailable = isConnected;
    StartCoroutine(HitServer());
    if (!isConnected && GameDataHandler::Instance) GameDataHandler::Instance->NoInternetLoadGameData();
    RequestingServerData();
}

engine::Routine PluginManager::HitServer() {
    engine::HttpClient* http = world().services().http;
    std::string url = GameConstants_Corvel::DATE_TIME_URL;
    if (!isInternetAvailable || !http || url.empty()) {
        currentDateTime = DeviceClock::Now();
        clockTakenAt_ = world().time().unscaledTime;
        co_return;
    }
    engine::HttpRequest request;
    request.url = url;
    request.connectTimeoutSeconds = kRequestTimeOut;
    request.totalTimeoutSeconds = kRequestTimeOut;
    request.maxBytes = outside::kMaxTimeReply;
    TimedReply reply(http, request, kRequestTimeOut);
    while (reply.Pending()) {
        co_await engine::NextFrame();
        reply.Wait(world().time().unscaledDeltaTime);
    }
    engine::HttpResponse r = reply.Result();
    std::optional<engine::DateTime> server = r.ok() ? ServerTime::Parse(r.body) : std::nullopt;
    currentDateTime = ServerTime::FromReply(&r, DeviceClock::Now());
    isServerClock = server.has_value();
    clockTakenAt_ = world().time().unscaledTime;
}

engine::DateTime PluginManager::CurrentDateTime() const {
    // Counted from the moment the value was taken, not from the start of the process, so the
    // probe's and the request's waiting time is not added twice.
    double elapsed = world().time().unscaledTime - clockTakenAt_;
    return currentDateTime.AddSeconds(static_cast<int64_t>(elapsed));
}

engine::DateTime PluginManager::StringToDateTime(const std::string& text) {
    if (auto t = Modules::ParseDateTimeText(text)) return *t;
    LOGW("Clock") << "not a date-time text; using now";
    return DeviceClock::Now();
}

void PluginManager::RequestingServerData() {
    if (ServerDataHandler::Instance)
        ServerDataHandler::Instance->LoadServerData();
    else
        OnServerDataLoaded();
}

void PluginManager::OnServerDataLoaded() {
    if (serverDataHandled_) return;
    serverDataHandled_ = true;
    if (const BaseData* base = ServerDataHandler::Base()) lastShown = base->AdsDelay.AdToAdDelay;
    StartCoroutine(loadExitGameTexture());
    CheckGameUpdatedVersion();
}

void PluginManager::CheckGameUpdatedVersion() {
    const BaseData* base = ServerDataHandler::Base();
    // A document without a released version says nothing about updating.
    if (isInternetAvailable && base && CorvelLibHandler_Corvel::Instance && !base->version.armv7.empty() &&
        base->version.armv7 != ServiceSettings::Shared().applicationVersion) {
        ShowUpdateVersionDailog();
        return;
    }
    ContinueToGame();
}

void PluginManager::ShowUpdateVersionDailog() {
    if (!CorvelLibHandler_Corvel::Instance) {
        ContinueToGame();
        return;
    }
    CorvelLibHandler_Corvel::Instance->ShowAlertDialog("Please Update The Game To Latest Version!!!", "Update", "Cancel",
                                                       NativeDialogType::UPDATEPOPUP);
}

void PluginManager::OnUpdateVersionCancel() { ContinueToGame(); }

void PluginManager::ContinueToGame() {
    const BaseData* base = ServerDataHandler::Base();
    if (isInternetAvailable && base && !base->MenuAds.empty()) {
        ADS first = base->MenuAds.front();
        if (first == ADS::CORVEL && startCorvelAd) {
            startCorvelAd();
            return;
        }
        if (first == ADS::ADMOB)
            if (AdNetworkHandler* admob = Handler(ADS::ADMOB)) {
                // The handler asks for the menu advert and reports OnAdmobInitialized once it
                // loaded or failed; a network that never answers must not hold the game at the
                // start screen, so the scene loads after the request time-out either way.
                Invoke("MenuAdvertTimeOut", kRequestTimeOut, [this] {
                    if (!sceneRequested_) LOGW("Ads") << "the menu advert did not answer in " << kRequestTimeOut << " s; going on";
                    LoadNextScene();
                });
                admob->Initialize();
                return;
            }
    }
    LoadNextScene();
}

void PluginManager::OnCorvelAdLoaded() { LoadNextScene(); }

void PluginManager::OnAdmobInitialized() { LoadNextScene(); }

void PluginManager::LoadNextScene() {
    if (sceneRequested_) return;
    sceneRequested_ = true;
    if (isInternetAvailable) OnDataLoaded();
    std::string scene = "BaseScene";
    if (!world().HasScene(scene)) {
        LOGW("Services") << "no scene \"" << scene << "\"; going on to \"" << NextScene << "\"";
        scene = NextScene;
    }
    world().LoadScene(scene);
}

void PluginManager::OnDataLoaded() {
    if (AdNetworkHandler* n = Handler(ADS::IRONSOURCE)) n->Initialize();
    if (AdNetworkHandler* n = Handler(ADS::FACEBOOK)) n->Initialize();
    if (auto* installs = GetComponent<TrackInstallsHandler>()) installs->StartCounting();
    const BaseData* base = ServerDataHandler::Base();
    if (base && !base->MenuAds.empty() && base->MenuAds.front() == ADS::CORVEL &&
        std::find(base->InterstitialAds.begin(), base->InterstitialAds.end(), ADS::ADMOB) != base->InterstitialAds.end())
        if (AdNetworkHandler* admob = Handler(ADS::ADMOB)) admob->Initialize();
}

engine::Routine PluginManager::loadExitGameTexture() {
    const BaseData* base = ServerDataHandler::Base();
    engine::HttpClient* http = world().services().http;
    if (!base || !isInternetAvailable || !http) co_return;
    // Copies: the document may not outlive a long download.
    const std::string links[3] = {base->ExitGame.gameLink, base->ExitGame.gameLink2, base->ExitGame.gameLink3};
    engine::TexturePtr* slots[3] = {&gameExitTexture, &gameExitTexture2, &gameExitTexture3};
    for (int i = 0; i < 3; ++i) {
        // The reader let only web addresses through; checked again where it is used.
        if (!outside::IsWebAddress(links[i])) continue;
        engine::HttpRequest request;
        request.url = links[i];
        request.connectTimeoutSeconds = kRequestTimeOut;
        request.totalTimeoutSeconds = kPictureTimeOut;
        request.maxBytes = outside::kMaxPicture;
        TimedReply reply(http, request, kPictureTimeOut);
        while (reply.Pending()) {
            co_await engine::NextFrame();
            reply.Wait(world().time().unscaledDeltaTime);
        }
        engine::HttpResponse r = reply.Result();
        std::string what = "exit page picture " + std::to_string(i + 1);
        if (!r.ok()) {
            LOGI("Services") << what << " not loaded (" << (r.error.empty() ? "status " + std::to_string(r.status) : r.error) << ")";
            continue;
        }
        if (engine::TexturePtr tex = engine::DecodeImage(r.body, what)) *slots[i] = std::move(tex);
    }
}

// ---- Interstitials ----

void PluginManager::RequestInterstitial() {
    const BaseData* base = ServerDataHandler::Base();
    if (!base || base->InterstitialAdsShowingType == ADSHOWINGTYPE::NORMAL)
        RequestInterstitial(0);
    else
        RequestRotationInterstitialAd();
}

// The rotation cursor moves on one network per request; the backup mode keeps it within the
// first backupCount entries.
int PluginManager::NextRotation(Slot& slot) {
    ++slot.rotation;
    if (slot.type == ADSHOWINGTYPE::BACKUP_ROTATIONAL) {
        slot.backupInGame = 1;
        if (slot.rotation >= slot.backupCount) slot.rotation = 0;
    }
    if (slot.rotation >= static_cast<int>(slot.list.size())) slot.rotation = 0;
    return slot.rotation;
}

void PluginManager::RequestRotationInterstitialAd() {
    Slot slot = InterstitialSlot();
    RequestInterstitial(NextRotation(slot));
}

void PluginManager::RequestInterstitial(int index) {
    Slot slot = InterstitialSlot();
    if (slot.loaded != ADS::NEWREQUEST && slot.loaded != ADS::NONE) return;
    slot.failures = 0;
    Request(slot, index);
}

void PluginManager::Request(Slot& slot, int index) {
    if (slot.rewarded && !IsAdvertReachable()) return;
    if (slot.loaded != ADS::NEWREQUEST && slot.loaded != ADS::NONE) return;
    const char* what = slot.rewarded ? "rewarded" : "interstitial";
    int n = static_cast<int>(slot.list.size());
    // An entry that is not a network sends an interstitial request back to the first entry,
    // once: when that one is not a network either, the slot is left free.
    for (int restart = 0; restart < 2; ++restart) {
        slot.loaded = ADS::LOADING;
        if (index < 0 || index >= n) {
            slot.loaded = ADS::NONE;
            if (n == 0) LOGI("Ads") << "no " << what << " advert network configured; nothing requested";
            return;
        }
        slot.index = index;
        ADS entry = slot.list[static_cast<size_t>(index)];
        if (IsNetwork(entry)) {
            if (AdNetworkHandler* network = Handler(entry)) {
                if (slot.rewarded)
                    network->RequestRewardedVideo();
                else
                    network->RequestInterstitial();
            } else {
                Advance(slot);
            }
            return;
        }
        if (slot.rewarded || entry == ADS::APPLOVIN) {
            // Nothing can load it: counted as a failed load, so the next network is asked.
            Advance(slot);
            return;
        }
        slot.loaded = ADS::NEWREQUEST;
        slot.index = 0;
        index = 0;
    }
    slot.loaded = ADS::NONE;
}

void PluginManager::Advance(Slot& slot) {
    int n = static_cast<int>(slot.list.size());
    if (++slot.failures >= n) {
        slot.loaded = ADS::NONE;
        LOGI("Ads") << "no " << (slot.rewarded ? "rewarded" : "interstitial") << " advert network could serve; trying again at the next request";
        return;
    }
    slot.loaded = ADS::NEWREQUEST;
    int index = slot.index + 1;
    if (slot.type == ADSHOWINGTYPE::BACKUP_ROTATIONAL) {
        int backups = slot.backupCount;
        if (index == backups && slot.backupInGame < backups)
            index = 0;
        else if (slot.backupInGame == backups)
            index = backups;
        slot.backupInGame = slot.backupInGame == n ? 1 : slot.backupInGame + 1;
    }
    if (index >= n) index = 0;
    slot.rotation = index;
    Request(slot, index);
}

void PluginManager::ShowInterstialAd() {
    if (!IsAdvertReachable()) return;
    AdNetworkHandler* network = IsNetwork(LoadedAd) ? Handler(LoadedAd) : nullptr;
    if (network && network->IsInterstitialLoaded()) {
        ++tally.interstitials;
        ++tally.interstitialsByNetwork[AdsName(LoadedAd)];
        network->ShowInterstitial(interstitialPlacement_);
    } else
        LOGI("Ads") << "no interstitial ready to show";
    if (LoadedAd != ADS::LOADING) LoadedAd = ADS::NONE;
}

void PluginManager::StartInterstitialAfter(float delay, const char* placement) {
    auto routine = [](PluginManager* hub, float seconds, const char* where) -> engine::Routine {
        if (!hub->IsAdvertReachable()) co_return;
        co_await engine::WaitForSeconds(seconds);
        hub->interstitialPlacement_ = where;
        hub->ShowInterstialAd();
    };
    StartCoroutine(routine(this, delay, placement));
}

void PluginManager::ShowLevelCompletedInterstitialAd() {
    const BaseData* base = ServerDataHandler::Base();
    StartInterstitialAfter(base ? base->AdsDelay.LevelCompletedDelay : 0, "LC_page");
    SetReachedPage(Page::LC_page);
}

void PluginManager::ShowPauseToHomeInterstitalAd() {
    const BaseData* base = ServerDataHandler::Base();
    StartInterstitialAfter(base ? base->AdsDelay.LevelCompletedDelay : 0, "Pause_To_Home");
    SetReachedPage(Page::Pause_To_Home);
}

void PluginManager::ShowLevelFailedInterstitialAd() {
    const BaseData* base = ServerDataHandler::Base();
    bool alternate = base && base->isalterAds;
    if (!alternate || LevelFailCount % 2 == 0) {
        if (alternate) LOGI("Ads") << "Level Failed Ad Called";
        StartInterstitialAfter(base ? base->AdsDelay.LevelFailedDelay : 0, "LF_page");
        SetReachedPage(Page::LF_page);
    }
    ++LevelFailCount;
}

// ---- Rewarded adverts ----

void PluginManager::RequestRewardedVideoAd() {
    const BaseData* base = ServerDataHandler::Base();
    if (!base || base->RewardedAdsShowingType == ADSHOWINGTYPE::NORMAL)
        RequestRewardedVideoAd(0);
    else
        RequestRotationRewardedAd();
}

void PluginManager::RequestRotationRewardedAd() {
    Slot slot = RewardedSlot();
    RequestRewardedVideoAd(NextRotation(slot));
}

void PluginManager::RequestRewardedVideoAd(int index) {
    Slot slot = RewardedSlot();
    if (!IsAdvertReachable() || (slot.loaded != ADS::NEWREQUEST && slot.loaded != ADS::NONE)) return;
    slot.failures = 0;
    Request(slot, index);
}

void PluginManager::ShowRewardedVideoAd(RewardType_Corvel placement, std::function<void(bool rewarded)> onDone) {
    BridgeManager_Corvel* bridge = BridgeManager_Corvel::Instance;
    if (bridge) bridge->ExpectReward(placement, std::move(onDone));
    auto noAdvert = [&](const char* toast) {
        if (toast) ShowToast(ShownText(toast));
        if (bridge) {
            bridge->OnNoRewardedVideoAdsFound();
        } else {
            Modules::mRewardedSaveMeClick = false;
            if (onDone) onDone(false);
        }
    };
    if (!IsAdvertReachable()) {
        noAdvert("Network Not Available");
        return;
    }
    if (HoldsNothing(LoadedRewardedAd)) {
        noAdvert("Please Wait Ad Loading");
        return;
    }
    RewardPlacement = placement;
    Slot slot = RewardedSlot();
    RewardedVideoAdsCount = static_cast<int>(slot.list.size());
    ADS entry = RewardedVideoAdIndex >= 0 && RewardedVideoAdIndex < RewardedVideoAdsCount ? slot.list[static_cast<size_t>(RewardedVideoAdIndex)]
                                                                                           : ADS::NONE;
    AdNetworkHandler* network = Handler(entry);
    if (!network) {
        LoadedRewardedAd = ADS::NONE;
        noAdvert("Please Wait Ad Loading");
        return;
    }
    ++tally.rewarded;
    ++tally.rewardedByNetwork[AdsName(entry)];
    if (bridge) bridge->BeginView();
    network->ShowRewardedVideo(RewardTypeName(placement));
    if (LoadedRewardedAd != ADS::LOADING) LoadedRewardedAd = ADS::NONE;
}

// ---- Network reports: any thread in, main thread out ----

bool PluginManager::IsWaitingFor(const Slot& slot, ADS network) const {
    return slot.loaded == ADS::LOADING && slot.index >= 0 && slot.index < static_cast<int>(slot.list.size()) &&
           slot.list[static_cast<size_t>(slot.index)] == network;
}

void PluginManager::OnInterstitialReady(ADS network) {
    Slot slot = InterstitialSlot();
    if (!IsWaitingFor(slot, network)) return;
    slot.loaded = network;
    slot.failures = 0;
}

void PluginManager::OnInterstitialUnavailable(ADS network) {
    Slot slot = InterstitialSlot();
    if (IsWaitingFor(slot, network)) Advance(slot);
}

void PluginManager::OnRewardedReady(ADS network) {
    Slot slot = RewardedSlot();
    if (!IsWaitingFor(slot, network)) return;
    slot.loaded = network;
    slot.failures = 0;
}

void PluginManager::OnRewardedUnavailable(ADS network) {
    Slot slot = RewardedSlot();
    if (IsWaitingFor(slot, network)) Advance(slot);
}

void PluginManager::OnRewardedVideoFinished() {
    MainThread::Call([] {
        if (BridgeManager_Corvel::Instance) BridgeManager_Corvel::Instance->MainThreadOnRewardedFinished();
    });
}

void PluginManager::OnRewardVideoMiddleClosed() {
    MainThread::Call([] {
        if (BridgeManager_Corvel::Instance)
            BridgeManager_Corvel::Instance->OnRewardVideoMiddleClosed();
        else
            Modules::mRewardedSaveMeClick = false;
    });
}

void PluginManager::OnNoAdsFound() {
    MainThread::Call([] {
        if (BridgeManager_Corvel::Instance) BridgeManager_Corvel::Instance->OnNoRewardedVideoAdsFound();
    });
}

// ---- Messages and prompts ----

void PluginManager::ShowToast(const std::string& msg) {
    if (toastPopUp) {
        toastPopUp->Show(BridgeManager_Corvel::ToastContent(msg));
        return;
    }
    if (CorvelLibHandler_Corvel::Instance) CorvelLibHandler_Corvel::Instance->ShowToast(msg);
}

void PluginManager::ShowDelayToast(float Delaytime, const std::string& msg) {
    auto routine = [](PluginManager* hub, float seconds, std::string text) -> engine::Routine {
        co_await engine::WaitForSeconds(seconds);
        hub->ShowToast(text);
    };
    StartCoroutine(routine(this, Delaytime, msg));
}

void PluginManager::ShowLoading() {
    if (CorvelLibHandler_Corvel::Instance) CorvelLibHandler_Corvel::Instance->ShowLoading();
}

void PluginManager::DismissLoading() {
    if (CorvelLibHandler_Corvel::Instance) CorvelLibHandler_Corvel::Instance->DismissLoading();
}

void PluginManager::ShowRatePopUp() {
    if (!ServerDataHandler::Base() || !CorvelLibHandler_Corvel::Instance) return;
    CorvelLibHandler_Corvel::Instance->ShowAlertDialog("Please Rate this game", "Rate US", "Cancel", NativeDialogType::RATEPOPUP);
}

void PluginManager::ShowRatePopUp(int levelNumber) {
    const BaseData* base = ServerDataHandler::Base();
    const ::GameData* data = GameDataHandler::Current();
    if (base && base->RatePopUp.isEnabled && Contains(base->RatePopUp.levelNumbers, levelNumber) && data && !data->isRated) ShowRatePopUp();
}

void PluginManager::ShowSharePopUp() {
    const BaseData* base = ServerDataHandler::Base();
    if (!base || !CorvelLibHandler_Corvel::Instance) return;
    CorvelLibHandler_Corvel::Instance->ShowAlertDialog(base->SharePopUp.message, "Share", "Cancel", NativeDialogType::SHAREPOPUP);
}

void PluginManager::ShowSharePopUp(int levelNumber) {
    const BaseData* base = ServerDataHandler::Base();
    if (base && Contains(base->SharePopUp.levelNumbers, levelNumber)) ShowSharePopUp();
}

void PluginManager::NativeShare(::NativeShare target) {
    if (CorvelLibHandler_Corvel::Instance) CorvelLibHandler_Corvel::Instance->NativeSharing(target);
}

void PluginManager::MoreGames() {
    const CommonData* common = ServerDataHandler::Common();
    if (!common || common->MoreGames.empty()) {
        LOGI("Services") << "no more-games link without the configuration";
        return;
    }
    const std::string& more = common->MoreGames;
    if (!outside::IsStoreIdentifier(more)) {
        LOGW("Services") << "the more-games entry is not a store identifier or publisher name; not opened";
        return;
    }
    if (more.find('.') != std::string::npos)
        engine::Application::OpenURL(ServiceSettings::StoreLink(more));
    else
        engine::Application::OpenURL("market://search?q=pub:" + more);
}

bool PluginManager::RateUS() { return engine::Application::OpenURL(ServiceSettings::Shared().StoreLink()); }

void PluginManager::ExitPage() {
    if (BridgeManager_Corvel::Instance) BridgeManager_Corvel::Instance->ShowExitPage();
}

// ---- Game services ----

void PluginManager::SignInThen(std::function<void()> then) {
    if (!gameServices) return;
    // The answer may come on the service's thread, and this hub may be gone by then.
    gameServices->SignIn([then = std::move(then)](bool signedIn, const std::string& message) {
        MainThread::Call([signedIn, then] {
            if (!Instance) return;
            Instance->OnSignIn(signedIn);
            if (signedIn && then) then();
        });
    });
}

void PluginManager::ShowLeaderboard() {
    SignInThen([] {
        if (Instance && Instance->gameServices) Instance->gameServices->ShowLeaderboard("");
    });
}

void PluginManager::ShowAcheivments() {
    SignInThen([] {
        if (Instance && Instance->gameServices) Instance->gameServices->ShowAchievements();
    });
}

void PluginManager::UnlockAchievment(const std::string& id) {
    if (gameServices) gameServices->UnlockAchievement(id);
}

void PluginManager::PushScoreToLeaderboard(const std::string& id, long score) {
    if (gameServices) gameServices->PostScore(id, score);
}

void PluginManager::GoogleSignIn() {
    if (!gameServices) return;
    if (gameServices->IsSignedIn()) {
        gameServices->SignOut();
        OnSignOut(false);
    } else {
        SignInThen({});
    }
}

void PluginManager::GoogleSignInOnStart() { SignInThen({}); }

void PluginManager::OnSignIn(bool signedIn) {
    if (BridgeManager_Corvel::Instance) BridgeManager_Corvel::Instance->OnSignInEvent(signedIn);
}

void PluginManager::OnSignOut(bool signedIn) {
    if (BridgeManager_Corvel::Instance) BridgeManager_Corvel::Instance->OnSignInEvent(signedIn);
}

// ---- Analytics ----

void PluginManager::SetReachedPage(Page page) {
    if (AnalyticsHandler_Corvel::Instance) AnalyticsHandler_Corvel::Instance->SetReachedPage(page);
}

void PluginManager::SetReachedPage(Page page, int levelNo) {
    if (AnalyticsHandler_Corvel::Instance) AnalyticsHandler_Corvel::Instance->SetReachedPage(page, levelNo);
}

void PluginManager::SetReachedPage(const std::string& page) {
    if (AnalyticsHandler_Corvel::Instance) AnalyticsHandler_Corvel::Instance->SetReachedPage(page);
}

void PluginManager::SetReachedPage(const std::string& page, int levelNo) {
    if (AnalyticsHandler_Corvel::Instance) AnalyticsHandler_Corvel::Instance->SetReachedPage(page, levelNo);
}
