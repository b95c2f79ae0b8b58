#pragma once
// The game's side of one advertising network: it owns the network's SDK, asks it for adverts
// when the hub says so and turns what the SDK reports into the hub's slot updates and reward
// reports, by the rules of that network. Every SDK report is moved to the main thread before
// the handler looks at it, so slots, flags and rewards are only ever touched there.
//
// The common rules live here (they are IronSource's: ready means the slot at once, otherwise
// a load whose answer sets the slot or takes the advance step; a rewarded view pays only when
// the SDK said "earned" before the close); each network's handler overrides where its own
// contract differs. A rewarded show is answered exactly once: finished, closed without the
// reward, or not shown, so a page waiting for it never waits for ever.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/sdk/AdNetwork.h"
#include "state/ADS.h"

class PluginManager;

class AdNetworkHandler : public engine::Component {
public:
    // Takes the SDK and routes its reports here through the main-thread queue. The reports are
    // looked up by network when they arrive, so one that comes after this handler is gone is
    // dropped.
    void Attach(ADS network, std::unique_ptr<engine::AdNetwork> sdk);
    ADS network() const { return network_; }
    engine::AdNetwork* sdk() const { return sdk_.get(); }

    virtual void Initialize();
    // Make an advert ready for the hub's slot; the answer goes to the hub (ready, or the
    // advance step), possibly before this returns.
    virtual void RequestInterstitial();
    virtual void RequestRewardedVideo();
    virtual bool IsInterstitialLoaded() const;
    virtual bool IsRewardedVideoAvailable() const;
    // Nothing when nothing is loaded. `placement` is the moment of the game that asked.
    virtual void ShowInterstitial(const std::string& placement);
    // Answered once through the hub; at once "not shown" when nothing is loaded.
    void ShowRewardedVideo(const std::string& placement);
    bool IsShowingRewarded() const { return showingRewarded_; }

    // The SDK's reports, on the main thread.
    virtual void OnSdkInterstitialLoaded();
    virtual void OnSdkInterstitialFailed();
    virtual void OnSdkInterstitialClosed() {}
    virtual void OnSdkRewardedLoaded();
    virtual void OnSdkRewardedFailed();
    virtual void OnSdkRewardEarned();
    virtual void OnSdkRewardedClosed();
    virtual void OnSdkRewardedShowFailed();

protected:
    static PluginManager* Hub();
    // The hub's slot updates for this network.
    void InterstitialReady();
    void AdvanceInterstitial();
    void RewardedReady();
    void AdvanceRewarded();
    // The one answer of a rewarded show (later calls for the same show are ignored).
    void RewardedFinished();
    void RewardedClosedWithoutReward();
    void RewardedNotShown();

    // Set by the rewarded show, cleared by its answer.
    bool showingRewarded_ = false;
    // The SDK said the view counts, since the show began.
    bool earned_ = false;

private:
    ADS network_ = ADS::NONE;
    std::unique_ptr<engine::AdNetwork> sdk_;
};
