#pragma once
// AdMob: interstitials for the menu advert and the game, rewarded adverts, and the game's
// only banners. It differs from the common rules in three ways. Game-page interstitials wait
// out the ad-to-ad delay (asked sooner, the next network of the list is asked instead). The
// first menu interstitial of the start scene answers the start-up rather than the slot. And a
// rewarded view is paid on the SDK's "rewarded" report itself; the close that always follows
// frees the slot, asks for the next advert and clears the revive-by-advert flag, without
// paying again.
#include <string>

#include "services/AdNetworkHandler.h"

class AdmobHandler_Corvel : public AdNetworkHandler {
public:
    enum class RequestPage { Menu_Page = 0, Game_Page = 1 };

    inline static AdmobHandler_Corvel* Instance = nullptr;

    // Ad unit identifiers: settings of the build, never logged.
    std::string appID, InterstitialAdID, rewardedVideoAdID, BannerAdId;
    bool isIntialized = false;
    // Whether each banner has been made (it is then shown and hidden, not made again).
    bool bannerView = false, MiniBannerView = false, AdaptiveBannerView = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void IntializeSDK();
    // Also asks for the menu interstitial when the configuration's menu advert is AdMob's.
    void Initialize() override;
    void RequestInterstitial() override { RequestInterstitial(RequestPage::Game_Page); }
    // Menu_Page: a load when none is loaded, answered to the start-up, not to the slot.
    void RequestInterstitial(RequestPage page);
    void ShowInterstialAd() { ShowInterstitial("Menu_Page"); }
    void RequestRewardBasedVideo() { RequestRewardedVideo(); }

    // Banners: only while the hub is online and the configuration allows the kind.
    void ShowBannerView();
    void HideBannerView();
    bool IsBannerAdAvailable() const;
    void ShowMiniBannerView();
    void HideMiniBannerView();
    bool IsMiniBannerAdAvailable() const;
    void ShowAdaptiveBannerView();
    void HideAdaptiveBannerView();
    bool IsAdaptiveBannerAdAvailable() const;

    void OnSdkInterstitialLoaded() override;
    void OnSdkInterstitialFailed() override;
    void OnSdkInterstitialClosed() override;
    void OnSdkRewardEarned() override;
    void OnSdkRewardedClosed() override;

private:
    bool IsBannerAllowed(bool flag) const;
    // The menu request of the start-up is waiting for its answer.
    bool menuRequest_ = false;
};
