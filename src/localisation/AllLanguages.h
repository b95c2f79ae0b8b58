#pragma once
// The built-in phrase lists of the older pages (pause dialog, mission texts, win and lose
// messages, cooldown dialogs, the loading label): each phrase has one entry per language of the
// fixed set of eleven, read at Modules::indexLanguage. Entries not yet translated are empty and
// read as the English one.
#include <array>
#include <string>
#include <vector>

class AllLanguages {
public:
    static constexpr int kLanguageCount = 11;
    using Phrase = std::array<std::string, kLanguageCount>;
    using PhraseList = std::vector<Phrase>;

    // Display names and short codes, by index: EN RU FR DE ES PT SA JP KR CN VN.
    static const std::array<std::string, kLanguageCount> listLanguage;
    static const std::array<std::string, kLanguageCount> listLangShort;
    inline static std::array<bool, kLanguageCount> listSupport{true, true, true, true, true, true, true, true, true, true, true};
    // Flag picture per language, by picture name.
    static const std::array<std::string, kLanguageCount> listIconLang;

    // The phrase in the language at Modules::indexLanguage.
    static const std::string& Text(const Phrase& phrase);
    // The phrase in the language at `index`; English for an untranslated entry or an index
    // outside the table.
    static const std::string& Text(const Phrase& phrase, int index);
    // Entry `item` of a two-level list in the current language; "" for an item outside it.
    static const std::string& Text(const PhraseList& list, int item);
    // The index of a short code ("FR" -> 2), or -1.
    static int IndexOfCode(const std::string& code);

    static const Phrase menuWaitMoment;
    static const Phrase menuTapToPlay;
    static const Phrase menuGetFree;
    static const Phrase menuOn;
    static const Phrase menuOff;
    static const Phrase menuLow;
    static const Phrase menuMedium;
    static const Phrase menuHigh;
    static const Phrase menuFriend;
    static const Phrase menuCountry;
    static const Phrase menuApply;
    static const Phrase menuCancel;
    static const Phrase menuUpVideo;
    static const Phrase menuMissions;
    static const Phrase menuChallenge;
    static const Phrase menuTitleMissions;
    static const Phrase menuTitleChallenge;
    static const Phrase menuNoMissions;
    static const Phrase menuNoChallenge;
    static const Phrase menuNoteMissions;
    static const Phrase menuNoteChallenge;
    static const Phrase menuTopRun;
    static const Phrase menuHero;
    static const Phrase menuShop;
    static const Phrase menuOnline;
    static const Phrase menuPlay;
    static const Phrase menuGetHoverboard;
    static const Phrase menuGetKeys;
    static const Phrase menuShare;
    static const Phrase menuButtonShare;
    static const Phrase menuNoteShare;
    static const Phrase menuInvite;
    static const Phrase menuButtonInvite;
    static const Phrase menuNoteInvite;
    static const Phrase menuFindOpponents;
    static const Phrase menuRate;
    static const Phrase menuButtonRate;
    static const Phrase menuNoteRate;
    static const Phrase menuNoteHoverboard;
    static const Phrase menuNoteKeys;
    static const Phrase menuPleaseWait;
    static const Phrase menuClickView;
    static const Phrase menuSetting;
    static const Phrase menuLanguage;
    static const Phrase menuBGMusic;
    static const Phrase menuActionSound;
    static const Phrase menuLevelEffect;
    static const Phrase menuSkyEffect;
    static const Phrase menuSensitivity;
    static const Phrase menuSpeedJump;
    static const Phrase menuCompititor;
    static const Phrase menuCurvedWorld;
    static const Phrase menuPrivacyPolicy;
    static const Phrase menuQuitGame;
    static const Phrase menuInforDetail;
    static const Phrase menuInforStart;
    static const Phrase menuInforEnd;
    static const Phrase menuMessageInvite;
    static const Phrase menuTitleInvite;
    static const Phrase playBonus;
    static const Phrase playRoad;
    static const Phrase playWinTop;
    static const Phrase playLoseTop;
    static const Phrase playWinDown;
    static const Phrase playLoseDown;
    static const Phrase playYouWin;
    static const Phrase playYouLose;
    static const Phrase playCoins;
    static const Phrase playWinXTimes;
    static const Phrase playBonusTitle;
    static const Phrase playBonusButton;
    static const Phrase playBonusContent;
    static const Phrase playHighScore;
    static const Phrase playSwipeLeft;
    static const Phrase playSwipeRight;
    static const Phrase playSwipeUp;
    static const Phrase playSwipeDown;
    static const Phrase playUseHoverboard;
    static const Phrase playUseHoverbike;
    static const Phrase playBeginMove;
    static const Phrase playSaveMe;
    static const Phrase playSetting;
    static const Phrase playGoHome;
    static const Phrase playStartIn;
    static const Phrase playKeyNeed;
    static const Phrase heroCharacters;
    static const Phrase heroHoverboard;
    static const Phrase heroNotEnough;
    static const Phrase heroSelected;
    static const Phrase heroUnlocked;
    static const Phrase topScore;
    static const Phrase topNoName;
    static const Phrase topDoubleCoin;
    static const Phrase topLoading;
    static const Phrase topTopFriend;
    static const Phrase topTopCountry;
    static const Phrase topTopWorld;
    static const Phrase topTopMultiplayer;
    static const Phrase topLoginFacebook;
    static const Phrase topNoteGetStart;
    static const Phrase topNoteGetEnd;
    static const Phrase shopButtonBuy;
    static const Phrase shopBuyItem;
    static const Phrase shopUpgrades;
    static const Phrase shopBuyCoin;
    static const Phrase shopBuyKey;
    static const Phrase shopSingleUse;
    static const Phrase shopTotal;
    static const Phrase shopUseRight;
    static const Phrase shopNotEnough;
    static const Phrase shopMaxLevel;
    static const Phrase shopMaxNumber;
    static const Phrase shopStartPurchase;
    static const Phrase shopEndCoinPurchase;
    static const Phrase shopEndKeysPurchase;
    static const Phrase shopHoverboard;
    static const Phrase shopChestBox;
    static const Phrase shopHeadStart;
    static const Phrase shopScoreBooster;
    static const Phrase shopJetpack;
    static const Phrase shopSneaker;
    static const Phrase shopCoinMagnet;
    static const Phrase shop2xMultiplier;
    static const Phrase shopHoverbike;
    static const Phrase shopDetailUpgrades;
    static const Phrase shopDetailHoverboard;
    static const Phrase shopDetailChestbox;
    static const Phrase shopDetailHeadstart;
    static const Phrase shopDetailScoreBooster;
    static const Phrase otherNewHighScore;
    static const Phrase otherTapContinue;
    static const Phrase otherTapOpen;
    static const Phrase notifiTitle;
    static const Phrase notifiContent;

    // One entry per character, in code order: name, origin, height, weight and hobby, one per line.
    static const PhraseList heroInfoHero;
    static const PhraseList heroInfoHoverboard;
    static const PhraseList shopPackage;
    static const PhraseList otherNameItemBonus;
    static const PhraseList otherInfoItemBonus;
};
