#pragma once
// What a completed rewarded advert grants; the reward bridge routes each kind to its page.
enum class RewardType_Corvel : int {
    Revive, DoubleReward, Coins, Unlock, WatchToResume, CoinsInGame, MenuRandomGift, FreeStuffVideo, FreeSpin,
    LuckyWheelFreeSpin, FreeDiamond, Offer1000Coins, Offer1Diamond, DailyBonus2XClaim, SkipMission,
    WelcomeBackDiamonds, WelcomeBackCoins, NotEnoughFreeCoins, NotEnoughFreeDiamonds
};
