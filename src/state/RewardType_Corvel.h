#pragma once
// What a completed rewarded advert grants; the reward bridge routes each kind to its page.
enum class RewardType_Corvel : int {
    Revive, DoubleReward, Coins, Unlock, WatchToResume, CoinsInGame, MenuRandomGift, FreeStuffVideo, FreeSpin,
    LuckyWheelFreeSpin, FreeDiamond, Offer1000Coins, Offer1Diamond, DailyBonus2XClaim, SkipMission,
    WelcomeBackDiamonds, WelcomeBackCoins, NotEnoughFreeCoins, NotEnoughFreeDiamonds
};

// The kind's name as written above ("WatchToResume"), "?" for a value outside the list.
inline const char* RewardTypeName(RewardType_Corvel kind) {
    static const char* names[] = {"Revive", "DoubleReward", "Coins", "Unlock", "WatchToResume", "CoinsInGame", "MenuRandomGift",
                                  "FreeStuffVideo", "FreeSpin", "LuckyWheelFreeSpin", "FreeDiamond", "Offer1000Coins", "Offer1Diamond",
                                  "DailyBonus2XClaim", "SkipMission", "WelcomeBackDiamonds", "WelcomeBackCoins", "NotEnoughFreeCoins",
                                  "NotEnoughFreeDiamonds"};
    int i = static_cast<int>(kind);
    return i >= 0 && i < 19 ? names[i] : "?";
}
constexpr int kRewardTypeCount = 19;
