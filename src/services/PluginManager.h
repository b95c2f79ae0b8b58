#pragma once
// The service hub: the one long-lived service object of the game, on the "PluginManager"
// object that survives every scene load. It runs the start-up (connectivity probe, server
// clock, remote configuration, update check, menu-advert warm-up, then the menu-advert scene
// "BaseScene"), keeps the interstitial and rewarded advert slots and their pacing, and is the
// single door through which game code asks for toasts, the busy indicator, sharing, store
// links, leaderboards, achievements and analytics page marks. Each request is forwarded to
// its handler after checking the handler exists; a missing handler makes it a no-op.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Texture.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/GameServices.h"
#include "platform/sdk/SocialNetwork.h"
#include "services/ADSHOWINGTYPE.h"
#include "services/AnalyticsHandler_Corvel.h"
#include "services/NativeShare.h"
#include "state/ADS.h"
#include "state/RewardType_Corvel.h"

class AdNetworkHandler;
class ToastPopupScript;
class BaseData;

class PluginManager : public engine::Component {
public:
    using Page = AnalyticsHandler_Corvel::Page;

    inline static PluginManager* Instance = nullptr;

    std::string CommonDataURL;
    std::string BaseDataURL;
    bool isPotraitGame = true;
    // The game's first scene, loaded when the menu-advert scene ends.
    std::string NextScene = "LoadingScene";
    // The in-game toast; without it toasts go to the device layer's toast.
    ToastPopupScript* toastPopUp = nullptr;
    engine::TexturePtr gameExitTexture, gameExitTexture2, gameExitTexture3;
    // Seconds since the last AdMob interstitial finished loading, in scaled time.
    float lastShown = 0;
    // The start-up probe's answer, kept for the whole process.
    bool isInternetAvailable = false;
    // The clock value taken at start-up (the server's, else the device's).
    engine::DateTime currentDateTime;
    // Whether currentDateTime came from the game server's time service.
    bool isServerClock = false;
    // Seconds of frame time a start-up request (the clock) and an exit picture may take.
    static constexpr float kRequestTimeOut = 10;
    static constexpr float kPictureTimeOut = 15;

    ADS LoadedAd = ADS::NONE;
    int RequestInterstitialIndex = 0;
    inline static int RotationInterstitialAdsPreference = -1;
    int BackupRotationalInterstitialAdsCountInGame = 0;
    ADS LoadedRewardedAd = ADS::NONE;
    int RewardedVideoAdIndex = 0;
    inline static int RotationRewardedAdsPreference = -1;
    int BackupRotationalRewardedAdsCountInGame = 0;
    int RewardedVideoAdsCount = 0;
    RewardType_Corvel RewardPlacement = RewardType_Corvel::Revive;
    inline static int LevelFailCount = 0;

    // Leaderboards, achievements and saved games; NullGameServices unless the app sets its own.
    std::unique_ptr<engine::GameServices> gameServices;
    // The social network's SDK; NullSocialNetwork unless the app sets its own.
    std::unique_ptr<engine::SocialNetwork> socialNetwork;
    // The cross-promotion warm-up of the start-up, run when the configuration's menu advert is
    // the maker's own; it ends by calling OnCorvelAdLoaded. Unset: the start goes straight on.
    std::function<void()> startCorvelAd;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Gives the network `id` its SDK: the network's handler (AdmobHandler_Corvel ...) is added
    // to this object, or takes the SDK in place of the one it had. A value that names no
    // network with a handler (CORVEL, APPLOVIN, a slot state) is logged and ignored. A request
    // for a network without a handler counts as a failed load.
    void AddAdNetwork(ADS id, std::unique_ptr<engine::AdNetwork> network);
    AdNetworkHandler* Handler(ADS network) const;
    // The SDK behind a network's handler, or nullptr.
    engine::AdNetwork* Network(ADS network) const;
    // Whether adverts can be had: the start-up probe said online, or every SDK this game was
    // given works without the network (the desktop stand-ins in a scripted run).
    bool IsAdvertReachable() const { return isInternetAvailable || advertsWithoutNetwork; }
    bool advertsWithoutNetwork = false;

    // What was shown and granted this session (the headless summary reports it).
    struct AdvertTally {
        std::map<std::string, int> interstitialsByNetwork, rewardedByNetwork, rewardsGranted;
        int interstitials = 0, rewarded = 0;
    };
    AdvertTally tally;

    // Start-up, in the order it runs.
    void OnConnectivityChecked(bool isConnected);
    engine::Routine HitServer();
    void RequestingServerData();
    // Runs once, when the configuration has been handled (present or not).
    void OnServerDataLoaded();
    void CheckGameUpdatedVersion();
    void StartupInitializeTasks() { CheckGameUpdatedVersion(); }
    void ShowUpdateVersionDailog();
    void OnUpdateVersionCancel();
    void ContinueToGame();
    void OnCorvelAdLoaded();
    void OnAdmobInitialized();
    // Loads "BaseScene" (the menu-advert scene), once per process.
    void LoadNextScene();
    void OnDataLoaded();
    engine::Routine loadExitGameTexture();
    bool IsStartupDone() const { return sceneRequested_; }

    // The start-up clock moved on by the seconds since it was taken.
    engine::DateTime CurrentDateTime() const;
    // A date-time text of the store; now when it is not one.
    static engine::DateTime StringToDateTime(const std::string& text);

    // Interstitials.
    void RequestInterstitial();
    void RequestInterstitial(int index);
    void RequestRotationInterstitialAd();
    void ShowInterstialAd();
    void ShowLevelCompletedInterstitialAd();
    void ShowLevelFailedInterstitialAd();
    void ShowPauseToHomeInterstitalAd();

    // Rewarded adverts. `onDone` hears once whether the player was rewarded: false at once
    // when offline or while no advert is ready (with the toast "Network Not Available" or
    // "Please Wait Ad Loading"), later after the advert.
    void RequestRewardedVideoAd();
    void RequestRewardedVideoAd(int index);
    void RequestRotationRewardedAd();
    void ShowRewardedVideoAd(RewardType_Corvel placement, std::function<void(bool rewarded)> onDone = {});

    // The network handlers' answers to a request, on the main thread. Ready fills the slot
    // when it is waiting for that network; unavailable takes the advance step. An answer for a
    // slot that is not waiting for that network (a late one) changes nothing.
    void OnInterstitialReady(ADS network);
    void OnInterstitialUnavailable(ADS network);
    void OnRewardedReady(ADS network);
    void OnRewardedUnavailable(ADS network);
    // The end of a rewarded view; safe from any thread (the work runs on the main thread, and
    // is dropped when the reward bridge is gone by then).
    static void OnRewardedVideoFinished();
    static void OnRewardVideoMiddleClosed();
    static void OnNoAdsFound();

    // Short messages and the busy indicator.
    void ShowToast(const std::string& msg);
    void ShowDelayToast(float Delaytime, const std::string& msg);
    void ShowLoading();
    void DismissLoading();

    // Prompts (each needs the configuration).
    void ShowRatePopUp();
    void ShowRatePopUp(int levelNumber);
    void ShowSharePopUp();
    void ShowSharePopUp(int levelNumber);
    void NativeShare(::NativeShare target);
    void MoreGames();
    // Opens this game's store page; false when the platform could not open it.
    bool RateUS();
    void ExitPage();

    // Game services. The screens and GoogleSignIn sign in first (every time); what they open
    // opens only when that succeeds.
    void ShowLeaderboard();
    void ShowAcheivments();
    void UnlockAchievment(const std::string& id);
    void PushScoreToLeaderboard(const std::string& id, long score);
    void GoogleSignIn();
    void GoogleSignInOnStart();
    void OnSignIn(bool signedIn);
    void OnSignOut(bool signedIn);

    // Analytics page marks.
    void SetReachedPage(Page page);
    void SetReachedPage(Page page, int levelNo);
    void SetReachedPage(const std::string& page);
    void SetReachedPage(const std::string& page, int levelNo);

private:
    struct Slot;
    Slot InterstitialSlot();
    Slot RewardedSlot();
    void Request(Slot& slot, int index);
    void Advance(Slot& slot);
    static int NextRotation(Slot& slot);
    void StartInterstitialAfter(float delay, const char* placement);
    bool IsWaitingFor(const Slot& slot, ADS network) const;

    // Signs in, tells the reward bridge, and on success runs `then` on the main thread.
    void SignInThen(std::function<void()> then);

    std::map<ADS, AdNetworkHandler*> handlers_;
    // The moment of the game the interstitial about to be shown is for.
    const char* interstitialPlacement_ = "";
    double clockTakenAt_ = 0;
    bool probeStarted_ = false;
    bool serverDataHandled_ = false;
    bool sceneRequested_ = false;
    // Failed loads since the last fresh request of each slot, so a list of networks that all
    // fail ends with the slot free instead of asking round for ever.
    int interstitialFailures_ = 0;
    int rewardedFailures_ = 0;
};
