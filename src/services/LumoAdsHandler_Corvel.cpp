#include "services/LumoAdsHandler_Corvel.h"

#include "services/ServiceSettings.h"

void LumoAdsHandler_Corvel::Awake() {
    Instance = this;
    const ServiceSettings& s = ServiceSettings::Shared();
    AdID = s.Sdk("lumo", "AdID");
    promoPlacementId = s.Sdk("lumo", "promoPlacementId");
    testMode = s.Sdk("lumo", "testMode") == "true";
}

void LumoAdsHandler_Corvel::Start() { Initialize(); }

void LumoAdsHandler_Corvel::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LumoAdsHandler_Corvel::Initialize() {
    if (isIntialized || !sdk()) return;
    AdNetworkHandler::Initialize();
    isIntialized = true;
    Restock();
}

bool LumoAdsHandler_Corvel::IsAdReady(const std::string& placement) const {
    if (!sdk()) return false;
    return placement == REWARDED_VIDEO ? sdk()->IsRewardedVideoAvailable() : sdk()->IsInterstitialLoaded();
}

void LumoAdsHandler_Corvel::RequestInterstitial() {
    if (IsAdReady(SKIPPABLE_VIDEO)) return InterstitialReady();
    Restock();
    AdvanceInterstitial();
}

void LumoAdsHandler_Corvel::RequestRewardedVideo() {
    if (IsAdReady(REWARDED_VIDEO)) return RewardedReady();
    Restock();
    AdvanceRewarded();
}

void LumoAdsHandler_Corvel::ShowInterstitial(const std::string& placement) {
    if (IsAdReady(SKIPPABLE_VIDEO)) sdk()->ShowInterstitial(placement);
}

void LumoAdsHandler_Corvel::OnSdkRewardedClosed() {
    AdNetworkHandler::OnSdkRewardedClosed();
    Restock();
}

void LumoAdsHandler_Corvel::Restock() {
    if (!sdk()) return;
    if (!sdk()->IsInterstitialLoaded()) sdk()->RequestInterstitial();
    if (!sdk()->IsRewardedVideoAvailable()) sdk()->RequestRewardedVideo();
}
