#pragma once
// This game's remote configuration document: advert networks and their order, pacing, the
// prompts, the exit page's games and the released version, field for field as the document
// carries them (a few are carried and not read). Missing entries keep these defaults (zero,
// false, empty), except both showing types, which start as rotations. ServerDataReader fills
// it and checks every text before it gets here.
#include <string>
#include <vector>

#include "services/ADSHOWINGTYPE.h"
#include "state/ADS.h"

class BaseData {
public:
    struct ShareLinks {
        std::string FacebookShare, WhatsAppShare, TwitterShare;
    };
    struct RatePopUpData {
        bool isEnabled = false;
        std::vector<int> levelNumbers;
        std::string message;  // carried; the rate question has its own fixed text
        int Coins = 0;        // carried
        bool isNotNowButton = false;
    };
    struct SharePopUpData {
        std::vector<int> levelNumbers;
        std::string message;
        int Coins = 0;  // carried
    };
    struct AdsDelayData {
        float AdToAdDelay = 0, LevelCompletedDelay = 0, LevelFailedDelay = 0;
    };
    struct VersionData {
        std::string armv7;
        std::string x86;  // carried
    };
    struct ExitGameData {
        std::string gameLink, gameLink2, gameLink3;
        std::string gamePackage, gamePackage2, gamePackage3;
    };

    ADSHOWINGTYPE InterstitialAdsShowingType = ADSHOWINGTYPE::ROTATIONAL;
    ADSHOWINGTYPE RewardedAdsShowingType = ADSHOWINGTYPE::ROTATIONAL;
    int BackupRotationalInterstitialAdsCount = 0;
    int BackupRotationalRewardedAdsCount = 0;
    struct GameIAPPopupsData {
        bool Get1000CoinsFree = false, Get1DiamondFree = false;
    };

    std::vector<ADS> MenuAds;
    std::vector<ADS> VideoAds;  // carried
    std::vector<ADS> RewardVideoAds;
    std::vector<ADS> InterstitialAds;
    ShareLinks Share;
    RatePopUpData RatePopUp;
    SharePopUpData SharePopUp;
    AdsDelayData AdsDelay;
    bool isBannerAdAvailable = false;
    bool isMiniBannerAdAvailable = false;
    bool isAdaptiveBannerAdAvailable = false;
    VersionData version;
    bool isalterAds = false;
    ExitGameData ExitGame;
    int exitPageAdType = 0;
    GameIAPPopupsData GameIAPPopups;
    std::string EventDays;
};
