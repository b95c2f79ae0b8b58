#pragma once
// Vungle: each request plays one placement, loaded on demand; the load's "playable" answer
// fills the slot or hands on to the next network. The interstitial placement keeps its own
// loaded flag, cleared as it is shown. A rewarded view is paid when it finished watched to the
// end; any other end, a failed play included, is an early close.
#include <string>

#include "services/AdNetworkHandler.h"

class VungleAdHandler_Corvel : public AdNetworkHandler {
public:
    inline static VungleAdHandler_Corvel* Instance = nullptr;

    // Settings of the build, never logged.
    std::string appID, RewardedVideoPlacementID, SkippableAdPlacementID;
    bool isInitialized = false;
    bool InterstialIsLoaded = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Initialize() override;
    void RequestInterstitial() override;
    bool IsInterstitialLoaded() const override { return InterstialIsLoaded && AdNetworkHandler::IsInterstitialLoaded(); }
    void ShowInterstitial(const std::string& placement) override;

    void OnSdkInterstitialLoaded() override;
    void OnSdkInterstitialFailed() override;
    void OnSdkRewardedShowFailed() override { RewardedClosedWithoutReward(); }
};
