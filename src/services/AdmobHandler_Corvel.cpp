/*
 * Runs AdMob's interstitials, rewarded views and banners on top of the common handler.
 * Interstitial requests split by page: a menu request raises a flag that sends its answer to the
 * hub's start-up, while a game request passes the delay check and answers the slot. Rewarded views
 * are paid on the reward report, and the close then frees the slot and asks for the next advert.
 * Banners pass a shared permission check before they are shown.
 */
#include "services/AdmobHandler_Corvel.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "services/BaseData.h"
#include "services/MainThread.h"
#include "services/MenuAdHandler_Corvel.h"
#include "services/PluginManager.h"
#include "services/ServerDataHandler.h"
#include "services/ServiceSettings.h"
#include "state/Modules.h"

void AdmobHandler_Corvel::Awake() {
    Instance = this;
    const ServiceSettings& s = ServiceSettings::Shared();
    appID = s.Sdk("admob", "appID");
    InterstitialAdID = s.Sdk("admob", "InterstitialAdID");
    rewardedVideoAdID = s.Sdk("admob", "rewardedVideoAdID");
    BannerAdId = s.Sdk("admob", "BannerAdId");
}

void AdmobHandler_Corvel::Start() { IntializeSDK(); }

void AdmobHandler_Corvel::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// The base class is named explicitly because a plain Initialize() would dispatch to the override
// below, which calls this method again without end.
void AdmobHandler_Corvel::IntializeSDK() { AdNetworkHandler::Initialize(); }

void AdmobHandler_Corvel::Initialize() {
    IntializeSDK();
    const BaseData* base = ServerDataHandler::Base();
    // The emptiness test must precede front(), which is undefined on an empty list. AdMob has to
    // be first in the list; a later place does not trigger the request.
    if (base && !base->MenuAds.empty() && base->MenuAds.front() == ADS::ADMOB) RequestInterstitial(RequestPage::Menu_Page);
}

void AdmobHandler_Corvel::RequestInterstitial(RequestPage page) {
    if (page == RequestPage::Menu_Page) {
        if (!sdk()) {
            // With no SDK no report will ever come, so the start-up is answered here.
            if (Hub()) Hub()->OnAdmobInitialized();
            return;
        }
        if (sdk()->IsInterstitialLoaded()) return;
        menuRequest_ = true;
        sdk()->RequestInterstitial();
        return;
    }
    PluginManager* hub = Hub();
    const BaseData* base = ServerDataHandler::Base();
    // The bound is inclusive: with a delay of 30, a lastShown of 30 is still refused and 31 goes
    // through. If the hub or the configuration is missing, the delay is not applied.
    if (hub && base && hub->lastShown <= base->AdsDelay.AdToAdDelay) {
        LOGI("Ads") << "Admob Request Still In Delay Time";
        AdvanceInterstitial();
        return;
    }
    AdNetworkHandler::RequestInterstitial();
}

void AdmobHandler_Corvel::OnSdkInterstitialLoaded() {
    // Menu and game loads both restart the count that the delay check reads.
    if (Hub()) Hub()->lastShown = 0;
    if (menuRequest_) {
        // Lowered once used, so the next load report goes to the slot.
        menuRequest_ = false;
        isIntialized = true;
        if (Hub()) Hub()->OnAdmobInitialized();
        return;
    }
    InterstitialReady();
}

void AdmobHandler_Corvel::OnSdkInterstitialFailed() {
    if (menuRequest_) {
        menuRequest_ = false;
        // A failed menu load also answers the start-up, but leaves isIntialized unset.
        if (Hub()) Hub()->OnAdmobInitialized();
        return;
    }
    AdvanceInterstitial();
}

void AdmobHandler_Corvel::OnSdkInterstitialClosed() {
    // The menu advert of the menu-advert scene hands over to the game when it closes.
    if (MenuAdHandler_Corvel::Instance) MenuAdHandler_Corvel::Instance->LoadGameScene();
}

// Finishing here clears showingRewarded_, which is how the close recognises a view that was
// already paid.
void AdmobHandler_Corvel::OnSdkRewardEarned() { RewardedFinished(); }

void AdmobHandler_Corvel::OnSdkRewardedClosed() {
    PluginManager* hub = Hub();
    // Read before the hub is called, so the choice below rests on the state at the moment of
    // closing.
    bool unanswered = showingRewarded_;
    if (hub) {
        // A slot marked LOADING is left alone, so a request already under way keeps its mark.
        if (hub->LoadedRewardedAd != ADS::LOADING) hub->LoadedRewardedAd = ADS::NONE;
        hub->RequestRewardedVideoAd();
    }
    if (unanswered) {
        RewardedClosedWithoutReward();
        return;
    }
    // Paid already: the flag is cleared after the reward, which is queued ahead of this.
    MainThread::Call([] { Modules::mRewardedSaveMeClick = false; });
}

bool AdmobHandler_Corvel::IsBannerAllowed(bool flag) const {
    PluginManager* hub = Hub();
    // All three banner kinds pass through here; without a hub none is allowed.
    return hub && hub->IsAdvertReachable() && flag;
}

bool AdmobHandler_Corvel::IsBannerAdAvailable() const {
    const BaseData* b = ServerDataHandler::Base();
    return b && IsBannerAllowed(b->isBannerAdAvailable);
}

bool AdmobHandler_Corvel::IsMiniBannerAdAvailable() const {
    const BaseData* b = ServerDataHandler::Base();
    return b && IsBannerAllowed(b->isMiniBannerAdAvailable);
}

bool AdmobHandler_Corvel::IsAdaptiveBannerAdAvailable() const {
    const BaseData* b = ServerDataHandler::Base();
    return b && IsBannerAllowed(b->isAdaptiveBannerAdAvailable);
}

void AdmobHandler_Corvel::ShowBannerView() {
    if (!IsBannerAdAvailable() || !sdk()) return;
    bannerView = true;
    sdk()->ShowBanner(engine::AdNetwork::Banner::MediumRectangle);
}

void AdmobHandler_Corvel::HideBannerView() {
    // The flag stays set after hiding, so it means shown at least once, not visible now; a hide
    // before the first show never reaches the SDK.
    if (bannerView && sdk()) sdk()->HideBanner(engine::AdNetwork::Banner::MediumRectangle);
}

void AdmobHandler_Corvel::ShowMiniBannerView() {
    if (!IsMiniBannerAdAvailable() || !sdk()) return;
    MiniBannerView = true;
    sdk()->ShowBanner(engine::AdNetwork::Banner::Mini);
}

void AdmobHandler_Corvel::HideMiniBannerView() {
    if (MiniBannerView && sdk()) sdk()->HideBanner(engine::AdNetwork::Banner::Mini);
}

void AdmobHandler_Corvel::ShowAdaptiveBannerView() {
    if (!IsAdaptiveBannerAdAvailable() || !sdk()) return;
    AdaptiveBannerView = true;
    sdk()->ShowBanner(engine::AdNetwork::Banner::Adaptive);
    Modules::isShowingAdaptiveBanner = true;
}

void AdmobHandler_Corvel::HideAdaptiveBannerView() {
    if (AdaptiveBannerView && sdk()) sdk()->HideBanner(engine::AdNetwork::Banner::Adaptive);
}
