#pragma once
// One advertising network as the hub uses it: load, readiness, show. A network reports back
// through the hub: PluginManager::OnInterstitialLoaded / OnInterstitialFailed for the
// interstitial slot, OnRewardedLoaded / OnRewardedFailed for the rewarded slot, and
// OnRewardedVideoFinished (a completed view) or OnRewardVideoMiddleClosed (closed early).
// Reports may come from the network's own thread: the hub moves the reward to the main
// thread. With no network registered for a slot entry, the hub treats it as unable to serve.
#include "state/ADS.h"

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual ADS network() const = 0;
    // Starts the SDK with this build's identifiers.
    virtual void Initialize() {}
    // Makes an interstitial ready, reporting loaded or failed.
    virtual void RequestInterstitial() = 0;
    virtual void RequestRewardedVideo() = 0;
    virtual bool IsInterstitialLoaded() const = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    // Shows what is loaded; nothing when nothing is.
    virtual void ShowInterstitial() = 0;
    virtual void ShowRewardedVideo() = 0;
};
