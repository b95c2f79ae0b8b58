#pragma once
// The engine maker's advert network. Its SDK keeps its two placements stocked by itself, so a
// request never waits: a ready placement fills the slot at once, and an empty one hands the
// request straight on to the next network of the list. A show ends in one result: finished
// (paid), skipped (closed early) or failed; a failed show tells the waiting page there was no
// advert, so it does not wait for ever.
#include <string>

#include "services/AdNetworkHandler.h"

class LumoAdsHandler_Corvel : public AdNetworkHandler {
public:
    static constexpr const char* REWARDED_VIDEO = "rewardedVideo";
    static constexpr const char* SKIPPABLE_VIDEO = "video";

    inline static LumoAdsHandler_Corvel* Instance = nullptr;

    // Settings of the build, never logged.
    std::string AdID, promoPlacementId;
    bool testMode = false;
    bool isIntialized = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Initialize() override;
    bool IsAdReady(const std::string& placement) const;
    void RequestInterstitial() override;
    void RequestRewardedVideo() override;
    void ShowInterstitial(const std::string& placement) override;

    // Loads answer nobody: the SDK's own stock is asked at request time.
    void OnSdkInterstitialLoaded() override {}
    void OnSdkInterstitialFailed() override {}
    void OnSdkInterstitialClosed() override { Restock(); }
    void OnSdkRewardedLoaded() override {}
    void OnSdkRewardedFailed() override {}
    void OnSdkRewardedClosed() override;

private:
    void Restock();
};
