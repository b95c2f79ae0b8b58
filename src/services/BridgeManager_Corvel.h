#pragma once
// The reward bridge: when a rewarded advert has been watched it grants what the reward kind
// is worth and tells the page that asked. The grant always runs on the main thread (the hub
// posts it there). Kinds whose reward belongs to a page are granted by that page through
// its callback; kinds the registry can grant alone (coins and diamonds from offers and the
// "not enough" page, the lucky wheel's free spin) are granted here first.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "services/CallMethod.h"
#include "state/RewardType_Corvel.h"

class BridgeManager_Corvel : public engine::Component {
public:
    // Told once per request: true after a completed view (and this bridge's own grant), false
    // when no advert came or it was closed early.
    using RewardCallback = std::function<void(bool rewarded)>;

    inline static BridgeManager_Corvel* Instance = nullptr;
    CallMethod callMethod;

    void Awake() override;
    void OnDestroy() override;

    // Remembers who waits for the advert being shown. A caller still waiting is told "not
    // rewarded" first.
    void ExpectReward(RewardType_Corvel kind, RewardCallback onDone);
    // The hub has asked a network to show the rewarded advert: its first completed view is
    // granted, and nothing after it until the next one.
    void BeginView();
    bool IsViewing() const { return viewing_; }
    // Grants the reward of the hub's RewardPlacement, then tells the asker. Main thread only.
    void MainThreadOnRewardedFinished();
    void OnRewardVideoMiddleClosed();
    void OnNoRewardedVideoAdsFound();

    // The registry's part of a reward; false for kinds granted by their page alone.
    static bool GrantRegistryReward(RewardType_Corvel kind);

    // The toast text for a message: "500 Coins added successfully" shows "500" and the
    // translated phrase; other messages show their translation, or themselves when the
    // language table has none (they were translated already, or are shown as they stand).
    static std::string ToastContent(const std::string& msg);

    // The in-game exit page; without one, the exit question.
    void ShowExitPage();
    void ShowInterstitialAD();
    void OnSignInEvent(bool signedIn) {}

private:
    void Tell(bool rewarded);
    RewardCallback pending_;
    bool viewing_ = false;
};
