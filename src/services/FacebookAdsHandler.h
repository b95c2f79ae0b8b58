#pragma once
// The Audience Network: one interstitial and one rewarded advert object, each loaded on
// request and released as it is shown. A rewarded view is paid only when the network
// validated the reward before the close: a close after an early exit pays nothing.
// Interstitials are asked for only while the hub is online; offline the request is handed on.
#include <string>

#include "services/AdNetworkHandler.h"

class FacebookAdsHandler : public AdNetworkHandler {
public:
    inline static FacebookAdsHandler* Instance = nullptr;

    // Placement identifiers: settings of the build, never logged.
    std::string interstitial_placement_id, rewarded_placement_id;
    bool isLoadedInterstitial = false;
    bool isLoadedRewarded = false;
    bool isRewardedLoaded = false;
    bool didClose = false;

    void Awake() override;
    void OnDestroy() override;

    void RequestInterstitial() override;
    void RequestRewardedVideo() override;
    bool IsInterstitialLoaded() const override { return isLoadedInterstitial && AdNetworkHandler::IsInterstitialLoaded(); }
    bool IsRewardedVideoAvailable() const override { return isRewardedLoaded && AdNetworkHandler::IsRewardedVideoAvailable(); }
    void ShowInterstitial(const std::string& placement) override;

    void OnSdkInterstitialLoaded() override;
    void OnSdkInterstitialClosed() override { didClose = true; }
    void OnSdkRewardedLoaded() override;
    void OnSdkRewardedShowFailed() override { RewardedClosedWithoutReward(); }
};
