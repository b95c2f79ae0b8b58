/*
 * Follows one rewarded advert from request to outcome. ExpectReward stores the asker's callback
 * and BeginView marks the advert as showing; a completed view, an early close or a report of no
 * advert then clears viewing_ and passes the result on through Tell. BeginView has to come after
 * ExpectReward, which resets viewing_. The code also shortens toast texts and opens the exit page
 * with an interstitial advert after it.
 */
#include "services/BridgeManager_Corvel.h"

#include <array>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "services/CorvelLibHandler_Corvel.h"
#include "services/PluginManager.h"
#include "services/ShownText.h"
#include "state/Modules.h"

void BridgeManager_Corvel::Awake() { Instance = this; }

void BridgeManager_Corvel::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void BridgeManager_Corvel::ExpectReward(RewardType_Corvel kind, RewardCallback onDone) {
    Tell(false);
    // Until BeginView runs for the new request, a late completion of the previous advert finds
    // viewing_ false and cannot pay the new asker.
    viewing_ = false;
    pending_ = std::move(onDone);
}

void BridgeManager_Corvel::BeginView() { viewing_ = true; }

void BridgeManager_Corvel::Tell(bool rewarded) {
    // Taken out first: the callback may ask for the next advert.
    RewardCallback cb = std::move(pending_);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. A second
    // Tell then finds nobody waiting, which keeps it to one answer per request.
    pending_ = nullptr;
    if (cb) cb(rewarded);
}

void BridgeManager_Corvel::MainThreadOnRewardedFinished() {
    // One grant per advert shown, whatever a network reports twice or late.
    if (!viewing_) {
        LOGW("Ads") << "a completed view was reported with no rewarded advert showing; nothing granted";
        return;
    }
    // Cleared before anything is granted, so a repeated report stops at the check above.
    viewing_ = false;
    // A reward watched over the pause page resumes the game before it is applied.
    if (world().time().timeScale == 0) world().time().timeScale = 1;
    PluginManager* hub = PluginManager::Instance;
    if (hub) hub->RequestRewardedVideoAd();
    // Without a hub the kind falls back to Revive, for which GrantRegistryReward changes nothing.
    RewardType_Corvel kind = hub ? hub->RewardPlacement : RewardType_Corvel::Revive;
    GrantRegistryReward(kind);
    if (hub) ++hub->tally.rewardsGranted[RewardTypeName(kind)];
    LOGI("Ads") << "rewarded advert watched: " << RewardTypeName(kind);
    // Told last, so the asker's callback already sees the new coin or diamond totals.
    Tell(true);
}

// Currency is added to the total in memory, saved, and then announced. With 200 coins,
// Offer1000Coins leaves 1200 and the toast "1000 Coins added successfully", a form that
// ToastContent can split.
bool BridgeManager_Corvel::GrantRegistryReward(RewardType_Corvel kind) {
    auto coins = [](int amount) {
        Modules::totalCoin += amount;
        Modules::SaveCoin();
        if (PluginManager::Instance) PluginManager::Instance->ShowToast(std::to_string(amount) + " Coins added successfully");
    };
    auto diamonds = [](int amount) {
        Modules::totalKey += amount;
        Modules::SaveKey();
        if (PluginManager::Instance) PluginManager::Instance->ShowToast(std::to_string(amount) + " Diamonds added successfully");
    };
    switch (kind) {
    case RewardType_Corvel::Offer1000Coins:
        coins(1000);
        return true;
    case RewardType_Corvel::Offer1Diamond:
        diamonds(1);
        return true;
    case RewardType_Corvel::NotEnoughFreeCoins:
        coins(500);
        return true;
    case RewardType_Corvel::NotEnoughFreeDiamonds:
        diamonds(2);
        return true;
    case RewardType_Corvel::LuckyWheelFreeSpin:
        Modules::SetIsSpinAvailable("true");
        return true;
    default:
        return false;
    }
}

void BridgeManager_Corvel::OnRewardVideoMiddleClosed() {
    viewing_ = false;
    Modules::mRewardedSaveMeClick = false;
    Tell(false);
    // A closed advert has been used up, so another is requested; OnNoRewardedVideoAdsFound makes
    // no such request.
    if (PluginManager::Instance) PluginManager::Instance->RequestRewardedVideoAd();
}

void BridgeManager_Corvel::OnNoRewardedVideoAdsFound() {
    viewing_ = false;
    Modules::mRewardedSaveMeClick = false;
    Tell(false);
}

std::string BridgeManager_Corvel::ToastContent(const std::string& msg) {
    static const std::array<const char*, 5> kAmountPhrases{"Coins added successfully", "Diamonds added successfully",
                                                           "HoverBoards added successfully", "HoverBikes added successfully",
                                                           "ScoreBooster added successfully"};
    for (const char* phrase : kAmountPhrases)
        if (msg.find(phrase) != std::string::npos) {
            size_t start = msg.find_first_not_of(" \t\n");
            // For " 500 Coins added successfully" start is 1 and end is 4, so the amount is the
            // three characters "500". If no blank follows the first word, end is npos and substr
            // stops at the end of the text.
            size_t end = start == std::string::npos ? start : msg.find_first_of(" \t\n", start);
            std::string amount = start == std::string::npos ? std::string() : msg.substr(start, end - start);
            return amount + " " + ShownText(phrase);
        }
    return ShownText(msg);
}

void BridgeManager_Corvel::ShowExitPage() {
    PluginManager* hub = PluginManager::Instance;
    if (!Modules::mExitPage) {
        LOGW("Services") << "no exit page in this scene; asking the exit question instead";
        // The EXITPAGE kind makes AlertCallback quit on a yes. No interstitial is requested on
        // this path.
        if (CorvelLibHandler_Corvel::Instance)
            CorvelLibHandler_Corvel::Instance->ShowAlertDialog("Do you want to exit?", "Yes", "No", NativeDialogType::EXITPAGE);
        return;
    }
    Modules::mExitPage->SetActive(true);
    if (hub) hub->RequestInterstitial();
    // The half second gives the interstitial requested just above some time to arrive before it is
    // shown.
    Invoke("ShowInterstitialAD", 0.5f, [this] { ShowInterstitialAD(); });
}

void BridgeManager_Corvel::ShowInterstitialAD() {
    if (PluginManager::Instance) PluginManager::Instance->ShowLevelCompletedInterstitialAd();
}
