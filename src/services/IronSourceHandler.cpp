#include "services/IronSourceHandler.h"

#include "services/ServiceSettings.h"

void IronSourceHandler::Awake() {
    Instance = this;
    App_ID = ServiceSettings::Shared().Sdk("ironsource", "App_ID");
}

void IronSourceHandler::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void IronSourceHandler::Initialize() {
    if (isInitialized || !sdk()) return;
    AdNetworkHandler::Initialize();
    isInitialized = true;
    sdk()->RequestRewardedVideo();
}

void IronSourceHandler::RequestRewardedVideo() {
    if (sdk() && sdk()->IsRewardedVideoAvailable()) return RewardedReady();
    if (sdk()) sdk()->RequestRewardedVideo();
    AdvanceRewarded();
}

void IronSourceHandler::OnSdkRewardEarned() {
    if (showingRewarded_) isRewardAvailable = true;
}

void IronSourceHandler::OnSdkRewardedClosed() {
    bool paid = isRewardAvailable;
    isRewardAvailable = false;
    if (paid)
        RewardedFinished();
    else
        RewardedClosedWithoutReward();
    if (sdk() && !sdk()->IsRewardedVideoAvailable()) sdk()->RequestRewardedVideo();
}
