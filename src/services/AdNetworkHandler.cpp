/*
 * Turns the hub's requests into SDK calls, and the SDK's reports into slot updates and reward
 * answers. A report crosses to the main thread, finds its handler through the hub and enters an
 * OnSdk method, which ends in one of the small hub calls at the bottom. Two flags carry a rewarded
 * show from its start to its answer. Attach has to come first, since until then no SDK exists and
 * requests go straight to the advance step.
 */
#include "services/AdNetworkHandler.h"

#include "platform/core/Log.h"
#include "services/MainThread.h"
#include "services/PluginManager.h"

namespace {

// A report of `network`'s SDK, run on the main thread by whichever handler serves it then.
std::function<void()> OnMain(ADS network, void (AdNetworkHandler::*report)()) {
    // Only the network's value is captured, not a handler pointer, so the closure stays valid
    // after the handler is destroyed. The member pointers name virtual methods, so a subclass's
    // override is the one that runs.
    return [network, report] {
        MainThread::Call([network, report] {
            PluginManager* hub = PluginManager::Instance;
            if (AdNetworkHandler* handler = hub ? hub->Handler(network) : nullptr) (handler->*report)();
        });
    };
}

} // namespace

void AdNetworkHandler::Attach(ADS network, std::unique_ptr<engine::AdNetwork> sdk) {
    network_ = network;
    sdk_ = std::move(sdk);
    // Without an SDK the handler still knows its network, so the advance step can tell the hub
    // which one could not serve.
    if (!sdk_) return;
    engine::AdNetwork::Reports r;
    r.interstitialLoaded = OnMain(network, &AdNetworkHandler::OnSdkInterstitialLoaded);
    r.interstitialFailed = OnMain(network, &AdNetworkHandler::OnSdkInterstitialFailed);
    r.interstitialClosed = OnMain(network, &AdNetworkHandler::OnSdkInterstitialClosed);
    r.rewardedLoaded = OnMain(network, &AdNetworkHandler::OnSdkRewardedLoaded);
    r.rewardedFailed = OnMain(network, &AdNetworkHandler::OnSdkRewardedFailed);
    r.rewardEarned = OnMain(network, &AdNetworkHandler::OnSdkRewardEarned);
    r.rewardedClosed = OnMain(network, &AdNetworkHandler::OnSdkRewardedClosed);
    r.rewardedShowFailed = OnMain(network, &AdNetworkHandler::OnSdkRewardedShowFailed);
    sdk_->SetReports(std::move(r));
}

PluginManager* AdNetworkHandler::Hub() { return PluginManager::Instance; }

void AdNetworkHandler::Initialize() {
    if (sdk_) sdk_->Initialize();
}

void AdNetworkHandler::RequestInterstitial() {
    if (!sdk_) return AdvanceInterstitial();
    if (sdk_->IsInterstitialLoaded()) return InterstitialReady();
    sdk_->RequestInterstitial();
}

void AdNetworkHandler::RequestRewardedVideo() {
    if (!sdk_) return AdvanceRewarded();
    if (sdk_->IsRewardedVideoAvailable()) return RewardedReady();
    sdk_->RequestRewardedVideo();
}

bool AdNetworkHandler::IsInterstitialLoaded() const { return sdk_ && sdk_->IsInterstitialLoaded(); }

bool AdNetworkHandler::IsRewardedVideoAvailable() const { return sdk_ && sdk_->IsRewardedVideoAvailable(); }

void AdNetworkHandler::ShowInterstitial(const std::string& placement) {
    if (IsInterstitialLoaded()) sdk_->ShowInterstitial(placement);
}

void AdNetworkHandler::ShowRewardedVideo(const std::string& placement) {
    if (!IsRewardedVideoAvailable()) {
        LOGI("Ads") << AdsName(network_) << " has no rewarded advert to show";
        // Set although nothing is shown, because RewardedNotShown ignores calls made while no show
        // is open and the caller would get no answer.
        showingRewarded_ = true;
        RewardedNotShown();
        return;
    }
    showingRewarded_ = true;
    // Cleared before the SDK is called, so a reward from an earlier view cannot pay for this one.
    earned_ = false;
    sdk_->ShowRewardedVideo(placement);
}

void AdNetworkHandler::OnSdkInterstitialLoaded() { InterstitialReady(); }
void AdNetworkHandler::OnSdkInterstitialFailed() { AdvanceInterstitial(); }
void AdNetworkHandler::OnSdkRewardedLoaded() { RewardedReady(); }
void AdNetworkHandler::OnSdkRewardedFailed() { AdvanceRewarded(); }

void AdNetworkHandler::OnSdkRewardEarned() {
    // A reward reported outside an open show is ignored.
    if (showingRewarded_) earned_ = true;
}

void AdNetworkHandler::OnSdkRewardedClosed() {
    if (earned_)
        RewardedFinished();
    else
        RewardedClosedWithoutReward();
}

void AdNetworkHandler::OnSdkRewardedShowFailed() { RewardedNotShown(); }

void AdNetworkHandler::InterstitialReady() {
    if (Hub()) Hub()->OnInterstitialReady(network_);
}

void AdNetworkHandler::AdvanceInterstitial() {
    if (Hub()) Hub()->OnInterstitialUnavailable(network_);
}

void AdNetworkHandler::RewardedReady() {
    if (Hub()) Hub()->OnRewardedReady(network_);
}

void AdNetworkHandler::AdvanceRewarded() {
    if (Hub()) Hub()->OnRewardedUnavailable(network_);
}

void AdNetworkHandler::RewardedFinished() {
    if (!showingRewarded_) return;
    // The flags are cleared before the hub is told, so a close or failure arriving later finds no
    // open show, and a new show started from within this call keeps its own flags.
    showingRewarded_ = earned_ = false;
    PluginManager::OnRewardedVideoFinished();
}

void AdNetworkHandler::RewardedClosedWithoutReward() {
    if (!showingRewarded_) return;
    showingRewarded_ = earned_ = false;
    PluginManager::OnRewardVideoMiddleClosed();
}

void AdNetworkHandler::RewardedNotShown() {
    if (!showingRewarded_) return;
    showingRewarded_ = earned_ = false;
    PluginManager::OnNoAdsFound();
}
