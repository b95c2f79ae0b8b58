#pragma once
// The one process-wide registry of game state. Only class-level fields and functions: every
// system reads and writes these fields by name. It holds the player's persisted progress (each
// persisted field has its own save function, called right after every change), the counters
// of the run in progress, power-up flags and timings, run tuning, the mission and challenge
// working state, and references to scene objects many components need. The registry is never
// reset as a whole while the process lives; LoadDataSave replaces the persisted fields once at
// start-up.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Mathf.h"
#include "platform/core/Texture.h"
#include "state/AddingReward.h"
#include "state/Challenges.h"
#include "state/GamePlayNotifications.h"
#include "state/Missions.h"
#include "state/MysteryBox.h"
#include "state/NextPageOpenMysteryBox.h"
#include "state/MulticastEvent.h"
#include "state/NotEnough.h"
#include "state/OfferPopUp.h"
#include "state/SavingDataType.h"
#include "state/ShopCategory.h"
#include "state/ShopPreviousPage.h"
#include "state/StatusGame.h"
#include "state/Themes.h"
#include "state/TypeItems.h"

namespace engine {
class GameObject;
}
class HeroController;
class MissionData;

// An item kind's menu icon and the pickup model the track places for it.
struct MissionItemVisual {
    engine::TexturePtr icon;
    engine::GameObject* model = nullptr;
};

// A letter of the daily word and its pickup model.
struct ChallengeLetterVisual {
    std::string letter;
    engine::GameObject* model = nullptr;
};

class Modules {
public:
    using Vector2 = engine::vec2;
    using GameObject = engine::GameObject;
    using UpdateTextData = std::function<void()>;

    // Save-format version of the track progress keys.
    inline static int versionCode = 2;

    // Currencies and stocks (persisted).
    inline static int totalCoin = 0;
    inline static int totalKey = 10;  // keys are "Diamonds" to the player; a first launch restores 0
    // The best score of a first launch: the score the first run has to beat.
    static constexpr float firstTotalScore = 100;
    inline static float totalScore = firstTotalScore;
    inline static int totalSkis = 5;
    inline static int totalHeadStart = 0;  // a first launch restores 3
    inline static int totalScoreBooster = 0;
    inline static int maxHoverboard = 9999;
    inline static int maxHeadstart = 10;
    inline static int maxScorebooster = 7;

    // Run counters, reset by the run flow at the start of each run.
    inline static float scorePlayer = 0;
    inline static float totalScoreNow = 0;
    inline static int coinPlayer = 0;
    inline static int xPointPlayer = 1;
    inline static int numberXpoint = 1;
    inline static int timeSaveMe = 0;
    inline static int totalMysteryBox = 0;
    inline static bool autoTapPlay = false;
    inline static bool mPlayStart = false;
    inline static bool startBonusRoad = false;
    inline static bool runAffterDownBonus = false;
    inline static bool runGameOverEffect = false;
    inline static bool getPointFirst = false;
    inline static bool mRespawn = false;
    inline static bool mEnteredGame = true;
    inline static bool mInPause = false;

    // Run tuning.
    inline static float minSpeedGame = 0.78f;
    inline static float speedGame = 0.78f;
    inline static float maxSpeedGame = 1.5f;
    inline static float moreSpeedAni = 0;
    inline static float maxSpeedAni = 1.75f;
    inline static float speedAddUseRocket = 2;
    inline static float speedAddMoreUse = 1;
    inline static float speedSlowCollider = 0;  // 0 halts the world's advance while stumbling
    inline static int distanceEnemy = 1;
    inline static int timeFarEnemy = 5;
    inline static float rangeReborn = 100;
    inline static float rangeRunObj = 100;
    inline static float rangeShowCoin = 50;
    inline static float rangeTakeOff = 30;
    inline static float rangeHireBack = 10;
    inline static float timeShowChest = 1.5f;
    inline static Vector2 KTCScenes{480, 800};

    // Power-up state.
    inline static bool useSkis = false;    // hoverboard
    inline static bool usePower = false;   // sneakers
    inline static bool useMagnet = false;
    inline static bool useRocket = false;  // jetpack
    inline static bool useJumper = false;  // trampoline
    inline static bool useXPoint = false;  // score multiplier
    inline static bool useCable = false;   // hoverbike, also the head start
    inline static bool useBonus = false;   // bonus road
    inline static bool allowUseHoverbike = true;
    inline static Vector2 timeUseSkis{10, 12};
    inline static Vector2 timeUsePower{5, 10};
    inline static Vector2 timeUseMagnet{5, 10};
    inline static Vector2 timeUseRocket{5, 10};
    inline static Vector2 timeUseXPoint{5, 10};
    inline static Vector2 timeUseCable{5, 10};
    inline static float timeAddPerLevel = 3;
    inline static int maxLevelItem = 10;

    // Upgrade levels (persisted).
    inline static int levelUpgradePower = 0;
    inline static int levelUpgradeMagnet = 0;
    inline static int levelUpgradeRocket = 0;
    inline static int levelUpgradeXPoint = 0;
    inline static int levelUpgradeCable = 0;
    inline static int levelUpgradeSkis = 0;

    // Characters and boards.
    inline static std::string codeHeroUse = "001";
    inline static std::string codeSkisUse = "001";
    inline static std::vector<std::string> listHeroUnlock{"001"};
    inline static std::vector<std::string> listSkisUnlock{"001"};
    // Names, prices, how each character is obtained and which model shows it: CharacterTable.
    inline static std::string codeSkisReward = "002";
    inline static std::string codeHeroReward = "002";
    inline static int mIndexCharacterUnlocking = 0;
    inline static std::vector<GameObject*> listHeroUse;
    inline static std::vector<GameObject*> listSkisUse;
    inline static HeroController* mCurrentHeroController = nullptr;

    // Settings (persisted).
    inline static int indexLanguage = 0;
    inline static float volumeBackground = 1;
    inline static float volumeAction = 1;
    inline static float mVolumeBackgroundValue = 0.75f;
    inline static float mVolumeActionValue = 1;
    inline static int reducedEffect = 0;
    inline static int valueSensitivity = 60;
    inline static int countryEnemy = 1;
    inline static int curvedWorld = 1;
    inline static int totalUseGame = 0;
    inline static int autoCheckLang = 1;

    // Track progress (persisted).
    inline static int indexTypeTerrain = 0;
    inline static int indexRunTerrain = 0;
    inline static float pointRunTerrain = 0;
    inline static float pointHeroTerrain = 0;
    inline static std::string listCodeTerrain;

    // Rival list and social.
    inline static std::string fbName = "Null";
    inline static std::string fbLinkAvatar = "Null";
    inline static engine::TexturePtr fbEnemyAvatar;
    inline static engine::TexturePtr fbMyAvatar;
    inline static std::vector<std::string> fbAvatarEnemy;
    inline static std::vector<std::string> fbNameEnemy;
    inline static std::vector<float> fbHighScore;
    inline static int coinBonusInvite = 300;
    inline static bool startViewOnline = false;
    inline static int winNow = 0;
    inline static int loseNow = 0;
    inline static int failNow = 0;
    inline static int bonusFirst = 0;
    inline static int bonusWin = 0;
    inline static int totalWin = 0;
    // Service addresses come from the app's settings; an empty one makes its requests fail.
    inline static std::string linkPost;
    inline static std::string linkGetCountry;
    inline static std::string linkGetMissions;
    inline static std::string linkGetChallenge;
    inline static float requestTime = 0.1f;
    inline static float maxTime = 10;
    inline static std::string linkStoreGame = "?index=0";
    inline static std::string linkIconGame;
    inline static std::string linkChange;

    // Missions.
    inline static int mTotalMissionsTypes = 20;
    inline static std::array<int, 4> MissionsRewardsValue{100, 150, 200, 250};
    inline static std::array<int, 15> MissionsTargets_Set_1{2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30};
    inline static std::array<int, 5> MissionsTargets_Set_2{20, 30, 40, 50, 60};
    inline static std::array<int, 19> MissionsTargets_Set_3{2000,   3000,   4000,   5000,   10000,  15000,  20000,
                                                            25000,  50000,  75000,  100000, 150000, 200000, 250000,
                                                            300000, 350000, 400000, 450000, 500000};
    inline static std::array<int, 10> MissionsTargets_Set_4{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000};
    inline static std::vector<Missions> mCurrentMissionAchieved;
    inline static int mCurrentMissionsUnlockedCount = 0;
    inline static ::MissionData* MissionData = nullptr;  // the row whose skip advert is pending
    inline static bool newMissions = false;
    inline static std::string dataMissionsUse;
    inline static std::string dataMissionsNew;
    inline static std::string dataMissionsOld;
    inline static int indexItemMissions = 0;
    inline static int totalItemMissions = 0;
    inline static int runItemMissions = 0;
    inline static int indexBonusMissions = 0;
    inline static int totalBonusMissions = 0;
    inline static bool autoGetMissions = true;
    inline static std::vector<MissionItemVisual> listMissions;

    // Daily challenge.
    inline static bool newChallenge = false;
    inline static std::string dataChallengeUse;
    inline static std::string dataChallengeNew;
    inline static std::string dataChallengeOld;
    inline static std::vector<std::string> listTextRequire;
    inline static std::vector<std::string> listTextColect;
    inline static int indexBonusChallenge = 0;
    inline static int totalBonusChallenge = 0;
    inline static bool autoGetChallenge = true;
    inline static std::vector<ChallengeLetterVisual> listChallenge;
    inline static int mTotalCollectables = 7;
    inline static std::array<int, 9> ChallengeCollectablesTargets{5, 10, 15, 20, 25, 30, 35, 40, 50};
    inline static std::array<int, 5> ChallengesRewardsValue{50, 75, 100, 125, 150};
    inline static std::vector<Challenges> mCurrentChallengesCompleted;
    inline static int mCurrentChallengesCompletedCount = 0;
    inline static std::vector<GamePlayNotifications> mListGamePlayNotifications;

    // Navigation and page state.
    inline static StatusGame statusGame = StatusGame::menu;
    inline static std::string gameGuide = "YES";  // "YES" while the first-run tutorial is pending
    inline static int stepGuide = 0;
    inline static ShopPreviousPage mShopPreviousPage = ShopPreviousPage::Menu;
    inline static ShopCategory mShopCategory = ShopCategory::Coins;
    inline static NextPageOpenMysteryBox mNextPageOpenMysteryBox = NextPageOpenMysteryBox::ShowMenu;
    inline static NotEnough mNotEnough = NotEnough::Coins;
    inline static GameObject* mNotEnoughPrevPage = nullptr;
    inline static bool mButtonDailyBonus = false;
    inline static OfferPopUp mOfferPopUp = OfferPopUp::None;
    inline static std::vector<int> mListPopupsData;
    inline static std::string EventDay = "0000000";
    inline static MysteryBox mMysteryBox = MysteryBox::PreRegularChestBox;
    inline static bool mPreMysteryBoxEventCollected = false;
    inline static bool mIsEvent = false;
    inline static std::optional<engine::DateTime> mPlayStartTime;
    inline static AddingReward mAddingReward = AddingReward::Coins;
    inline static int mCurrentReward = 0;
    inline static int mUIIntroStepsTotal = 3;
    inline static bool mShowInterstitialAdRewardClaimed = false;
    inline static bool mRewardedSaveMeClick = false;
    inline static int mFreeStuffVideosDataA = 2;
    inline static int mFreeStuffVideosDataB = 2;
    inline static int mFreeStuffVideosDataC = 3;
    inline static int mFreeStuffVideosDataD = 3;
    inline static std::string itemBonusViewAds = "Skis";  // "Skis" or "Key"
    inline static Vector2 numberSkisBonus{1, 3};
    inline static Vector2 numberKeyBonus{1, 2};
    inline static int oldTypeMessage = 2;
    inline static bool isShowingAdaptiveBanner = false;
    inline static bool isShowingAdaptiveBannerPreviousVIP = false;

    // Coin sound pitch ramp.
    inline static float minPitchCoin = 0.95f;
    inline static float maxPitchCoin = 1.1f;
    inline static float pitchCoin = 0.95f;
    inline static float numChangePith = 0.04f;
    inline static float oldTime = 0;
    inline static float oldTimePlayCoin = 0;

    // Scene references: filled when the main scene is built, emptied with it.
    inline static GameObject *textCoinPlay = nullptr, *textScorePlay = nullptr, *textXPointPlay = nullptr, *textHighScore = nullptr;
    inline static GameObject *panelShowEatItemsLeft = nullptr, *panelShowEatItemsRight = nullptr, *panelEffectAddPoint = nullptr,
                             *panelHighScoreNow = nullptr, *panelViewEnemy = nullptr, *panelGameGuide = nullptr, *panelMissions = nullptr,
                             *panelChallenge = nullptr, *panelBonus = nullptr, *panelCrackGlass = nullptr, *panelBGEffectBonus = nullptr,
                             *panelTextEffectBonus = nullptr, *panelTextEffectWinLose = nullptr, *parentResultOnline = nullptr,
                             *mPanelChallengeCompleted = nullptr, *mPanelMysteryBoxCollected = nullptr, *mEffectThemeChange = nullptr,
                             *mMysteryBoxUI = nullptr, *mEffectMysteryBox = nullptr;
    inline static GameObject *containMainGame = nullptr, *containHeroConstruct = nullptr, *containAchievement = nullptr,
                             *containShopItem = nullptr, *containHighScore = nullptr, *containOpenBox = nullptr, *containOffers = nullptr,
                             *containAddingEffect = nullptr, *containReward = nullptr, *containNotEnough = nullptr,
                             *containMesItems = nullptr, *containButtonBuy = nullptr, *containEffectAddPoint = nullptr;
    inline static GameObject *mesSaveMeBox = nullptr, *mesNotEnoughKey = nullptr, *mWelcomeBackPopUp = nullptr, *mExitPage = nullptr,
                             *mLanguagePopUp = nullptr, *mDailyBonusPopUp = nullptr, *mUnlockingCharacterPopUp = nullptr,
                             *mWordChallengeRewardPopUp = nullptr, *mMissionsToast = nullptr, *mChallengesToast = nullptr;
    // The shared missions and pause page, and the question a first start asks.
    inline static GameObject *mMissionsPauseBox = nullptr, *mPopUpDOB = nullptr;
    inline static GameObject *itemShoeLeft = nullptr, *itemShoeRight = nullptr, *itemMagnet = nullptr, *itemRocket = nullptr,
                             *itemCable = nullptr, *itemSkis = nullptr;
    inline static GameObject *parReborn = nullptr, *parSkisCollider = nullptr, *parSpeedFly = nullptr;
    inline static GameObject* mainCharacter = nullptr;
    inline static GameObject *mAddingEffectStartPos = nullptr, *mAddingEffectTargetPos = nullptr;
    inline static GameObject *poolTerrains = nullptr, *poolOthers = nullptr;
    inline static GameObject* listResources = nullptr;

    // Sprite lists from the scene's resource list.
    inline static std::vector<engine::TexturePtr> listIconItem;
    inline static std::vector<engine::TexturePtr> listIconBonus;
    inline static engine::TexturePtr iconHeadStart, iconScoreBooster, iconAvatarNull;

    // Sound: the effect voices of the pool (0 for a free slot) and clips by name.
    inline static std::vector<int> audioSource;
    inline static std::vector<std::string> audioMenuBackgrond;
    inline static std::string audioPlayBgVillage, audioPlayBgWaterOnRoad, audioPlayBgBeach, audioPlayBgBeachExb, audioPlayBgCity,
        audioPlayBgSnow;
    inline static std::string audioRoadBonus, audioButton, audioTapPlay, audioOpenBox, audioOpenBoxReward, audioSwipeMove, audioUpSkis,
        audioCollider, audioColliderDie, audioSurprise, audioShowMessage, audioRocket, audioCable, audioTrapoline, audioBrokenGlass,
        audioParReborn, audioParColSkis, audioBonusText, audioEatBonusBox, audioPoStart, audioPoNear, audioPoFar, audioDailyBonus,
        audioMagnet, audioCoin, audioDiamond, audioSnowFallWithRocks, audioIceFallBreak, audioPillarBreakFall;
    inline static std::vector<std::string> audioSwipeUp, audioSwipeDown, audioLevelFail, audioHighScore, audioFallInToWater;
    inline static std::string mAudioCurrentTheme;

    // Raised after each of the five stock saves; counter labels listen while shown.
    inline static MulticastEvent<> updateTextData;

    // Derived values.
    static bool IsMissionsCompleted();
    static int MissionsCompletedCount();
    static bool IsChallengesCompleted();
    static int ChallengesCompletedCount();
    // A free spin is due: its due time has come, or a spin is marked available, or none was used.
    static bool IsSpinReady();
    static Themes Theme();

    // Utilities.
    // Decimal digits only, no checks (texts the game wrote itself); wraps like a 32-bit int.
    static int IntParseFast(std::string_view text);
    // Standard integer parse; 0 (logged) when the text is not a number.
    static int GetInt(std::string_view code);
    static int GetIntFromString(std::string_view text);
    // At least three digits, zero-padded: 7 -> "007", 1000 -> "1000".
    static std::string GetString(int id);
    static int IntChallengeBonus(std::string_view name);
    // Fixed physics steps in that many seconds, rounded up.
    static int SecondsToTimePerFrame(float seconds);
    // The model a character is shown with; nullptr when the scene has not filled listHeroUse.
    static GameObject* CharacterMain(const std::string& code);
    static Vector2 GetTimeItemUse(TypeItems item);
    static void SetLayer(GameObject* obj, int layer, bool includeChildren);
    // By the layer's name; an unknown name is logged and changes nothing.
    static void SetLayer(GameObject* obj, std::string_view layerName, bool includeChildren);
    // Places a page footer below the banner advert unless the adaptive banner is allowed.
    static void ArrangeFooterBanner(GameObject* footer);
    static void ArrangeFooterBanner(GameObject* footer, bool configLoaded, bool adaptiveBannerAllowed, int screenHeightPixels);
    // The remote configuration answers whether it is loaded and allows the adaptive banner;
    // unset means "not loaded", which leaves footers where their pages put them.
    inline static std::function<std::optional<bool>()> adaptiveBannerAllowed;
    // The swipe-threshold offset for the current sensitivity, handed to the run page.
    static int UpdateValueSensitivity();
    inline static std::function<void(int offset)> applySwipeSensitivity;
    static int SensitivityOffset(int sensitivity);
    // Adds to a stock without passing its cap (hoverboards, head starts, score boosters).
    static void AddCapped(int& stock, int amount, int cap);

    // Saves: each writes its field with an integrity twin and flushes the store.
    static void SaveScore();
    static void SaveCoin();
    static void SaveKey();
    static void SaveSkis();
    static void SaveHeadStart();
    static void SaveScoreBooster();
    static void SaveBodyHero();
    static void SaveSkisHero();
    static void SaveLevelRocket();
    static void SaveLevelPower();
    static void SaveLevelMagnet();
    static void SaveLevelXPoint();
    static void SaveLevelCable();
    static void SaveLevelSkis();
    static void SaveListHeroUnlock();
    static void SaveListSkisUnlock();
    static void SaveGameGuide();
    static void SaveDataMissions();
    static void SaveDataChallenge();
    static void SaveDataMissionsOld();
    static void SaveDataChallengeOld();
    static void SaveIndexTypeTerrain();
    static void SaveIndexRunTerrain();
    static void SavePointRunTerrain();
    static void SavePointHeroTerrain();
    static void SaveCodeRunTerrain();
    static void SaveBonusWinFirst();
    static void SaveSettingValue();
    // Restores every persisted field from the store; values failing their twin get defaults.
    static void LoadDataSave();

    // Text forms used by the saves and the restore.
    static std::string FloatText(float value);
    static float ParseFloat(std::string_view text, float fallback);
    static std::string PointText(float value);
    static float ParsePoint(std::string_view text);

    // Date-times in the store.
    static void SaveNewDateTime(const std::string& prefix);
    // Missing components take the current moment's; an impossible date gives now (logged).
    static engine::DateTime LoadOldDateTime(const std::string& prefix);
    static engine::DateTime SpinUsedTime();
    static void SetSpinUsedTime(const engine::DateTime& t);
    static engine::DateTime SpinNextRewardTime();
    static void SetSpinNextRewardTime(const engine::DateTime& t);
    static std::string FirstSpin();
    static void SetFirstSpin(const std::string& v);
    static std::string IsSpinAvailable();
    static void SetIsSpinAvailable(const std::string& v);
    static engine::DateTime DailyBonusTime();
    static void SetDailyBonusTime(const engine::DateTime& t);
    static engine::DateTime DailyBonusNextDayTime();
    static void SetDailyBonusNextDayTime(const engine::DateTime& t);
    static int DailyBonusDay();
    static void SetDailyBonusDay(int day);
    // Decides whether a daily bonus is due; when it is, advances the bonus day and returns true.
    static bool IsDailyBonus();
    // The fixed date-time text of the store; nullopt for a malformed text.
    static std::string DateTimeText(const engine::DateTime& t);
    static std::optional<engine::DateTime> ParseDateTimeText(std::string_view text);

    // Mission and challenge operations, defined with the missions (src/progression/ModulesMissions.cpp).
    static void AddingMissionsData(Missions currentMissions, int mData);
    static void MissionDataSaving(Missions currentMissions, std::vector<int>& progress, int mData);
    static void ResetOneRunMissionData();
    static void ChallengesDataSaving(Challenges kind);
    static void ResetMissions();
    static void ResetChallenge();
    static void UpdateValueMissions();
    static void UpdateValueChallenge();
    static void BonusMissionsChallenge(int bonusKind, const std::string& title, int amount, engine::vec3 position = {});
    static void CheckNewNotification();

    // Run flow and track operations, defined with the run code (src/run/ModulesRun.cpp).
    // Return to the menu: every run counter and power-up flag to its reset value, HUD reset.
    static void ResetGame();
    // The main-game controller's return to the menu, for the home buttons of the pages around a
    // run; nothing without a main scene.
    static void ReturnToMenu();
    // The pause page's resume button: a 3-2-1 countdown, then play goes on.
    static void ResumeFromPause();
    // The pause page's home button: banks the run and returns to the menu.
    static void HomeFromPause();
    // Banks the run in progress, once: the track's resume point, the run's coins into the total,
    // the keys and stocks picked up (already in their totals, written now), the best score, and
    // the snapshot. Every way a run ends goes through it: game over, the pause page's home
    // button, and closing the game mid-run or between a fatal crash and its game over. False,
    // changing nothing, when the run was already banked (the next return to the menu arms it
    // again) or no run is in progress (the menu).
    static bool BankRun();
    // Ends a run for good: banks it, then opens the next page (high score, mystery box or the
    // results). A second call for the same run is logged and does nothing.
    static void HandleGameOver();
    // Saves the track's resume point; a negative position keeps the previous one.
    static void UpdateIndexRunTerrain();
    static void ShowMessageBonusRoad(int typeMessage);
    // A floating "+N" label at `location` under `parent`, gone after `timeDestroy` seconds.
    static void ShowPanelEffectAddPoint(int pointAdd, engine::vec3 location, GameObject* parent, float timeDestroy);
    static void RewardKeysSkis();
    // Clears obstacles and pickups within rangeReborn x speedGame of the runner.
    static void RemovingImmediateObstacles();
    // The key price of the next revive of this run: 2^timeSaveMe (1, 2, 4 ...), saturating at the
    // largest int; a negative count (a corrupt value) costs 1.
    static int RevivePrice();
    // Pays the revive price in keys and revives; false, changing nothing, when keys are short.
    static bool HandleReborn();
    // Brings the crashed runner back: power-ups off, chaser dropped far back and hidden, the
    // obstacles ahead cleared, the revive jump in 0.1 s; play resumes when the jump ends
    // (RebornGame). The run stays `over` until then.
    static void RebornSuccess();
    // The run counters a revive resets, and one more revive used (the price doubles).
    static void RebornGameReset();
    // Back to play after the revive jump: a little slower (never below minSpeedGame), the speed
    // ramp restarted.
    static void RebornGame();
    // One-shot sound through the effect pool; coin sounds climb in pitch when they come fast.
    static void PlayAudioClipFree(const std::string& clip, bool typeCoin);
    // Looping music on the object that carries the music (the main camera or the run page).
    static void PlayAudioClipLoop(const std::string& clip, GameObject* tran);
    // Enables or locks the head start button.
    static void SetAllowHoverbike(bool valueSet);
    // Inside a tunnel (between its start and end markers) the head start stays locked whatever
    // the ceiling check sees: a tunnel has no roof collider.
    inline static bool insideTunnel = false;

    // Power-up panels and carried models (src/run/ModulesPowerUps.cpp).
    // Opens the progress panel of a power-up under containMesItems, or restarts the one already
    // counting it with a fresh duration. Nothing without a container or a panel template.
    static void SetPanelShowItem(TypeItems codeItem);
    // A copy of `itemAdd` on the bone its ItemAddHero setup names for `codeBody`, called
    // `nameItem`; nullptr (nothing attached) without a setup for that body or without the bone.
    static GameObject* SetModelUseItem(GameObject* tran, const std::string& codeBody, GameObject* itemAdd, const std::string& nameItem,
                                       bool autoScale);
    static void RemoveModelUseItem(GameObject* tran, const std::string& nameItem);
    static GameObject* HideModelUseItem(GameObject* tran, const std::string& nameItem);
    // Depth-first, a child before its own children; nullptr when none has that name.
    static GameObject* GetChildGameObject(GameObject* obj, const std::string& name);

private:
    static void SaveChecked(const char* key, const std::string& value);
};
