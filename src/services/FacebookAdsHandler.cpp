/*
 * Gates every advert request on the loaded flags. A request for an advert already held reports
 * ready at once, one with no SDK advances, and otherwise the SDK is asked and its loaded callback
 * raises the flags before reporting ready.
 */
#include "services/FacebookAdsHandler.h"

#include "services/PluginManager.h"
#include "services/ServiceSettings.h"

void FacebookAdsHandler::Awake() {
    Instance = this;
    const ServiceSettings& s = ServiceSettings::Shared();
    interstitial_placement_id = s.Sdk("facebookAds", "interstitial_placement_id");
    rewarded_placement_id = s.Sdk("facebookAds", "rewarded_placement_id");
}

void FacebookAdsHandler::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void FacebookAdsHandler::RequestInterstitial() {
    if (!Hub() || !Hub()->IsAdvertReachable()) return AdvanceInterstitial();
    if (IsInterstitialLoaded()) return InterstitialReady();
    if (!sdk()) return AdvanceInterstitial();
    sdk()->RequestInterstitial();
}

void FacebookAdsHandler::RequestRewardedVideo() {
    if (IsRewardedVideoAvailable()) return RewardedReady();
    if (!sdk()) return AdvanceRewarded();
    sdk()->RequestRewardedVideo();
}

void FacebookAdsHandler::ShowInterstitial(const std::string& placement) {
    if (!IsInterstitialLoaded()) return;
    // Lowered before the SDK call, so one load gives at most one show: a second call returns at
    // the check above until another load arrives.
    isLoadedInterstitial = false;
    sdk()->ShowInterstitial(placement);
}

void FacebookAdsHandler::OnSdkInterstitialLoaded() {
    isLoadedInterstitial = true;
    didClose = false;
    InterstitialReady();
}

void FacebookAdsHandler::OnSdkRewardedLoaded() {
    isRewardedLoaded = isLoadedRewarded = true;
    RewardedReady();
}
