/*
 * Holds the English wording of the built-in phrases and picks the text for a language at run time.
 * Each phrase is built by En with only slot 0 filled, so until other slots get text the lookups
 * return English whatever Modules::indexLanguage says. The one-argument Text passes that index to
 * the indexed Text, which does the fallback; the list form first picks an item, then takes the
 * same path. The language tables and the slots of a phrase share one order, so a language keeps
 * one index throughout.
 */
#include "localisation/AllLanguages.h"

#include "state/Modules.h"

namespace {

// Fills slot 0 and leaves the other ten as empty strings, which Text takes to mean not translated.
// A French text, say, belongs in slot 2, the place of FR in listLangShort. The pointer must not be
// null, since it is assigned to a std::string.
AllLanguages::Phrase En(const char* english) {
    AllLanguages::Phrase p;
    p[0] = english;
    return p;
}

// The list form of Text returns a reference, so its answer for a missing item has to be an object
// that outlives the call.
const std::string kEmpty;

} // namespace

// The position is the language index. Moving or adding a language means the same change in
// listLangShort, listIconLang and listSupport, and in the slots of each phrase.
const std::array<std::string, AllLanguages::kLanguageCount> AllLanguages::listLanguage{
    "English", "Русский", "Français", "Deutsche", "Español", "Português",
    "عربى", "日本語", "한국어", "中文", "Tiếng Việt"};
// Matched exactly by IndexOfCode. Some are not the usual ISO language codes: Japanese is JP here,
// not JA, and Korean is KR, not KO.
const std::array<std::string, AllLanguages::kLanguageCount> AllLanguages::listLangShort{"EN", "RU", "FR", "DE", "ES", "PT",
                                                                                         "SA", "JP", "KR", "CN", "VN"};
// These are the codes of listLangShort in lower case behind flag_, so index 7 pairs JP with
// flag_jp.
const std::array<std::string, AllLanguages::kLanguageCount> AllLanguages::listIconLang{
    "flag_en", "flag_ru", "flag_fr", "flag_de", "flag_es", "flag_pt", "flag_sa", "flag_jp", "flag_kr", "flag_cn", "flag_vn"};

// Reads the index at each call, so a change of language shows only when a caller asks for the text
// again.
const std::string& AllLanguages::Text(const Phrase& phrase) { return Text(phrase, Modules::indexLanguage); }

// Returns a reference into the phrase itself, so the phrase must outlive the result; do not pass a
// temporary.
const std::string& AllLanguages::Text(const Phrase& phrase, int index) {
    // The range tests come first, so the phrase is not read out of bounds. Index 0 needs no branch
    // of its own, as it falls through to the English slot; so do -1, 11 and an empty slot.
    if (index > 0 && index < kLanguageCount && !phrase[static_cast<size_t>(index)].empty()) return phrase[static_cast<size_t>(index)];
    return phrase[0];
}

// Here the number is the item, not the language as in the Phrase overload; the language comes from
// Modules::indexLanguage. With shopPackage, item 2 gives "Chest of coins", while item 6 is past
// its six entries and gives the empty string.
const std::string& AllLanguages::Text(const PhraseList& list, int item) {
    if (item < 0 || item >= static_cast<int>(list.size())) return kEmpty;
    return Text(list[static_cast<size_t>(item)]);
}

// A linear search that respects case: "KR" gives 8, "kr" gives -1. The -1 can go straight to Text,
// which reads it as English.
int AllLanguages::IndexOfCode(const std::string& code) {
    for (int i = 0; i < kLanguageCount; ++i)
        if (listLangShort[static_cast<size_t>(i)] == code) return i;
    return -1;
}

// The phrases from here on are built during static initialisation, so statics in other source
// files must not read them while they are being constructed: the order between files is not fixed.
const AllLanguages::Phrase AllLanguages::menuWaitMoment = En("Wait a moment...");
const AllLanguages::Phrase AllLanguages::menuTapToPlay = En("Tap to play");
const AllLanguages::Phrase AllLanguages::menuGetFree = En("Get free");
const AllLanguages::Phrase AllLanguages::menuOn = En("On");
const AllLanguages::Phrase AllLanguages::menuOff = En("Off");
const AllLanguages::Phrase AllLanguages::menuLow = En("Low");
const AllLanguages::Phrase AllLanguages::menuMedium = En("Medium");
const AllLanguages::Phrase AllLanguages::menuHigh = En("High");
const AllLanguages::Phrase AllLanguages::menuFriend = En("Friends");
const AllLanguages::Phrase AllLanguages::menuCountry = En("Country");
const AllLanguages::Phrase AllLanguages::menuApply = En("Apply");
const AllLanguages::Phrase AllLanguages::menuCancel = En("Cancel");
const AllLanguages::Phrase AllLanguages::menuUpVideo = En("Watch a video");
const AllLanguages::Phrase AllLanguages::menuMissions = En("Missions");
const AllLanguages::Phrase AllLanguages::menuChallenge = En("Challenge");
const AllLanguages::Phrase AllLanguages::menuTitleMissions = En("Item mission");
const AllLanguages::Phrase AllLanguages::menuTitleChallenge = En("Daily word");
const AllLanguages::Phrase AllLanguages::menuNoMissions = En("No mission right now. Come back later!");
const AllLanguages::Phrase AllLanguages::menuNoChallenge = En("No word today. Come back tomorrow!");
const AllLanguages::Phrase AllLanguages::menuNoteMissions = En("Collect the items during your runs to earn the bonus.");
const AllLanguages::Phrase AllLanguages::menuNoteChallenge = En("Collect every letter of the word during your runs to win the reward.");
const AllLanguages::Phrase AllLanguages::menuTopRun = En("Top runs");
const AllLanguages::Phrase AllLanguages::menuHero = En("Characters");
const AllLanguages::Phrase AllLanguages::menuShop = En("Shop");
const AllLanguages::Phrase AllLanguages::menuOnline = En("Online");
const AllLanguages::Phrase AllLanguages::menuPlay = En("Play");
const AllLanguages::Phrase AllLanguages::menuGetHoverboard = En("Get hoverboards");
// The name says keys but the wording says diamonds, as in menuNoteKeys, playKeyNeed, shopBuyKey
// and shopEndKeysPurchase. Search for both words when changing that currency.
const AllLanguages::Phrase AllLanguages::menuGetKeys = En("Get diamonds");
const AllLanguages::Phrase AllLanguages::menuShare = En("Share");
// Same English as menuShare, yet a separate entry, so a translation can differ between the two.
// menuInvite and menuButtonInvite are paired in the same way.
const AllLanguages::Phrase AllLanguages::menuButtonShare = En("Share");
const AllLanguages::Phrase AllLanguages::menuNoteShare = En("Share the game with your friends and earn a reward.");
const AllLanguages::Phrase AllLanguages::menuInvite = En("Invite");
const AllLanguages::Phrase AllLanguages::menuButtonInvite = En("Invite");
const AllLanguages::Phrase AllLanguages::menuNoteInvite = En("Invite your friends and earn coins for each one who joins.");
const AllLanguages::Phrase AllLanguages::menuFindOpponents = En("Find opponents");
const AllLanguages::Phrase AllLanguages::menuRate = En("Rate");
const AllLanguages::Phrase AllLanguages::menuButtonRate = En("Rate now");
const AllLanguages::Phrase AllLanguages::menuNoteRate = En("Enjoying the game? Please rate it!");
const AllLanguages::Phrase AllLanguages::menuNoteHoverboard = En("Watch a video to get free hoverboards.");
const AllLanguages::Phrase AllLanguages::menuNoteKeys = En("Watch a video to get free diamonds.");
const AllLanguages::Phrase AllLanguages::menuPleaseWait = En("Please wait...");
const AllLanguages::Phrase AllLanguages::menuClickView = En("Tap to watch");
const AllLanguages::Phrase AllLanguages::menuSetting = En("Settings");
const AllLanguages::Phrase AllLanguages::menuLanguage = En("Language");
const AllLanguages::Phrase AllLanguages::menuBGMusic = En("Music");
const AllLanguages::Phrase AllLanguages::menuActionSound = En("Sound effects");
const AllLanguages::Phrase AllLanguages::menuLevelEffect = En("Effects");
const AllLanguages::Phrase AllLanguages::menuSkyEffect = En("Sky effect");
const AllLanguages::Phrase AllLanguages::menuSensitivity = En("Sensitivity");
const AllLanguages::Phrase AllLanguages::menuSpeedJump = En("Jump speed");
const AllLanguages::Phrase AllLanguages::menuCompititor = En("Rivals");
const AllLanguages::Phrase AllLanguages::menuCurvedWorld = En("Curved world");
const AllLanguages::Phrase AllLanguages::menuPrivacyPolicy = En("Privacy policy");
const AllLanguages::Phrase AllLanguages::menuQuitGame = En("Quit game");
const AllLanguages::Phrase AllLanguages::menuInforDetail = En("Run as far as you can, dodge the obstacles and collect coins.");
const AllLanguages::Phrase AllLanguages::menuInforStart = En("Swipe to change lanes, jump and roll.");
const AllLanguages::Phrase AllLanguages::menuInforEnd = En("Have fun!");
const AllLanguages::Phrase AllLanguages::menuMessageInvite = En("Come and run with me!");
const AllLanguages::Phrase AllLanguages::menuTitleInvite = En("Invite friends");
const AllLanguages::Phrase AllLanguages::playBonus = En("Bonus");
const AllLanguages::Phrase AllLanguages::playRoad = En("Road");
// This and playLoseTop stop before the opponent and hold no placeholder, so a name put after them
// needs its own space.
const AllLanguages::Phrase AllLanguages::playWinTop = En("You beat");
const AllLanguages::Phrase AllLanguages::playLoseTop = En("You lost to");
const AllLanguages::Phrase AllLanguages::playWinDown = En("Great run!");
const AllLanguages::Phrase AllLanguages::playLoseDown = En("Try again!");
const AllLanguages::Phrase AllLanguages::playYouWin = En("You win!");
const AllLanguages::Phrase AllLanguages::playYouLose = En("You lose!");
const AllLanguages::Phrase AllLanguages::playCoins = En("Coins");
const AllLanguages::Phrase AllLanguages::playWinXTimes = En("Wins");
const AllLanguages::Phrase AllLanguages::playBonusTitle = En("Bonus road");
const AllLanguages::Phrase AllLanguages::playBonusButton = En("Collect");
const AllLanguages::Phrase AllLanguages::playBonusContent = En("Collect everything on the bonus road!");
const AllLanguages::Phrase AllLanguages::playHighScore = En("High score");
// The swipe and tap hints spell out the gesture, here and in menuInforStart, so a change of
// controls has to be made in the wording too.
const AllLanguages::Phrase AllLanguages::playSwipeLeft = En("Swipe left");
const AllLanguages::Phrase AllLanguages::playSwipeRight = En("Swipe right");
const AllLanguages::Phrase AllLanguages::playSwipeUp = En("Swipe up to jump");
const AllLanguages::Phrase AllLanguages::playSwipeDown = En("Swipe down to roll");
const AllLanguages::Phrase AllLanguages::playUseHoverboard = En("Double tap to use a hoverboard");
const AllLanguages::Phrase AllLanguages::playUseHoverbike = En("Tap to use a hoverbike");
const AllLanguages::Phrase AllLanguages::playBeginMove = En("Get ready!");
const AllLanguages::Phrase AllLanguages::playSaveMe = En("Save me");
const AllLanguages::Phrase AllLanguages::playSetting = En("Settings");
const AllLanguages::Phrase AllLanguages::playGoHome = En("Home");
const AllLanguages::Phrase AllLanguages::playStartIn = En("Start in");
const AllLanguages::Phrase AllLanguages::playKeyNeed = En("Diamonds needed");
const AllLanguages::Phrase AllLanguages::heroCharacters = En("Characters");
const AllLanguages::Phrase AllLanguages::heroHoverboard = En("Hoverboards");
// Repeated as shopNotEnough; rewording one leaves the other as it was.
const AllLanguages::Phrase AllLanguages::heroNotEnough = En("Not enough");
const AllLanguages::Phrase AllLanguages::heroSelected = En("Selected");
const AllLanguages::Phrase AllLanguages::heroUnlocked = En("Unlocked");
const AllLanguages::Phrase AllLanguages::topScore = En("Score");
const AllLanguages::Phrase AllLanguages::topNoName = En("Player");
const AllLanguages::Phrase AllLanguages::topDoubleCoin = En("Double coins");
const AllLanguages::Phrase AllLanguages::topLoading = En("Loading");
const AllLanguages::Phrase AllLanguages::topTopFriend = En("Top friends");
const AllLanguages::Phrase AllLanguages::topTopCountry = En("Top country");
const AllLanguages::Phrase AllLanguages::topTopWorld = En("Top world");
const AllLanguages::Phrase AllLanguages::topTopMultiplayer = En("Top multiplayer");
const AllLanguages::Phrase AllLanguages::topLoginFacebook = En("Log in");
// This and topNoteGetEnd are two halves of a sentence with room for an amount: with 500 it reads
// "Log in to get 500 coins". Neither half carries the space beside the number.
const AllLanguages::Phrase AllLanguages::topNoteGetStart = En("Log in to get");
const AllLanguages::Phrase AllLanguages::topNoteGetEnd = En("coins");
const AllLanguages::Phrase AllLanguages::shopButtonBuy = En("Buy");
const AllLanguages::Phrase AllLanguages::shopBuyItem = En("Items");
const AllLanguages::Phrase AllLanguages::shopUpgrades = En("Upgrades");
const AllLanguages::Phrase AllLanguages::shopBuyCoin = En("Buy coins");
const AllLanguages::Phrase AllLanguages::shopBuyKey = En("Buy diamonds");
const AllLanguages::Phrase AllLanguages::shopSingleUse = En("Single use");
const AllLanguages::Phrase AllLanguages::shopTotal = En("Total");
const AllLanguages::Phrase AllLanguages::shopUseRight = En("Use");
const AllLanguages::Phrase AllLanguages::shopNotEnough = En("Not enough");
const AllLanguages::Phrase AllLanguages::shopMaxLevel = En("Max level");
const AllLanguages::Phrase AllLanguages::shopMaxNumber = En("Max number");
const AllLanguages::Phrase AllLanguages::shopStartPurchase = En("Buy");
const AllLanguages::Phrase AllLanguages::shopEndCoinPurchase = En("coins");
const AllLanguages::Phrase AllLanguages::shopEndKeysPurchase = En("diamonds");
// Hoverboard, Head start and Score booster are repeated in otherNameItemBonus, so a renamed item
// must be changed in both places.
const AllLanguages::Phrase AllLanguages::shopHoverboard = En("Hoverboard");
const AllLanguages::Phrase AllLanguages::shopChestBox = En("Mystery box");
const AllLanguages::Phrase AllLanguages::shopHeadStart = En("Head start");
const AllLanguages::Phrase AllLanguages::shopScoreBooster = En("Score booster");
const AllLanguages::Phrase AllLanguages::shopJetpack = En("Jetpack");
const AllLanguages::Phrase AllLanguages::shopSneaker = En("Sneakers");
const AllLanguages::Phrase AllLanguages::shopCoinMagnet = En("Coin magnet");
const AllLanguages::Phrase AllLanguages::shop2xMultiplier = En("2x multiplier");
const AllLanguages::Phrase AllLanguages::shopHoverbike = En("Hoverbike");
// Speaks of power-ups in general, while the four notes below describe one item each.
const AllLanguages::Phrase AllLanguages::shopDetailUpgrades = En("Upgrade to make power-ups last longer.");
const AllLanguages::Phrase AllLanguages::shopDetailHoverboard = En("Ride over obstacles: a crash only breaks the board.");
const AllLanguages::Phrase AllLanguages::shopDetailChestbox = En("Open it for a surprise reward.");
const AllLanguages::Phrase AllLanguages::shopDetailHeadstart = En("Fly ahead at the start of a run.");
const AllLanguages::Phrase AllLanguages::shopDetailScoreBooster = En("Start the run with a higher multiplier.");
const AllLanguages::Phrase AllLanguages::otherNewHighScore = En("New high score!");
const AllLanguages::Phrase AllLanguages::otherTapContinue = En("Tap to continue");
const AllLanguages::Phrase AllLanguages::otherTapOpen = En("Tap to open");
const AllLanguages::Phrase AllLanguages::notifiTitle = En("Lane Dash");
const AllLanguages::Phrase AllLanguages::notifiContent = En("You can be the best! Hurry back and put your skills at test!");

// Eleven characters, items 0 to 10. The count equals kLanguageCount, so a language index passed as
// the item by mistake would stay in range and show the wrong character without any error. The line
// breaks are part of the text, five lines to an entry; item 4 begins with "Bo".
const AllLanguages::PhraseList AllLanguages::heroInfoHero{
    En("Mira\nFrom: Harbour Town\nHeight: 1.62 m\nWeight: 51 kg\nHobby: Running on rooftops"),
    En("Super Hero Mira\nFrom: Sky City\nHeight: 1.64 m\nWeight: 53 kg\nHobby: Saving the day"),
    En("Police Mira\nFrom: Central Station\nHeight: 1.63 m\nWeight: 52 kg\nHobby: Chasing runners"),
    En("Pirate Mira\nFrom: Coral Bay\nHeight: 1.61 m\nWeight: 52 kg\nHobby: Treasure maps"),
    En("Bo\nFrom: Old Market\nHeight: 1.75 m\nWeight: 68 kg\nHobby: Skateboarding"),
    En("Astronaut Mira\nFrom: Launch Pad 9\nHeight: 1.62 m\nWeight: 51 kg\nHobby: Stargazing"),
    En("Chemist Mira\nFrom: Bubble Lab\nHeight: 1.60 m\nWeight: 50 kg\nHobby: Mixing potions"),
    En("Doctor Mira\nFrom: Green Hospital\nHeight: 1.63 m\nWeight: 52 kg\nHobby: Helping people"),
    En("Karate Mira\nFrom: Mountain Dojo\nHeight: 1.62 m\nWeight: 53 kg\nHobby: Breaking boards"),
    En("Jungle Mira\nFrom: Vine Valley\nHeight: 1.61 m\nWeight: 50 kg\nHobby: Climbing trees"),
    En("Reo\nFrom: Snow Peak\nHeight: 1.78 m\nWeight: 70 kg\nHobby: Ice sliding"),
};

// Six boards, items 0 to 5, each with its name on the first line and a slogan on the second. An
// entry inserted before the end would shift the item numbers after it.
const AllLanguages::PhraseList AllLanguages::heroInfoHoverboard{
    En("Starter\nA trusty board for every runner."),
    En("Wave\nRides the road like the sea."),
    En("Flame\nLeaves a trail of sparks."),
    En("Frost\nCool under pressure."),
    En("Thunder\nFast as a storm."),
    En("Rainbow\nEvery colour at once."),
};

// Coin packages take items 0 to 2 and diamond packages 3 to 5, each group from small to large.
const AllLanguages::PhraseList AllLanguages::shopPackage{
    En("Handful of coins"),
    En("Bag of coins"),
    En("Chest of coins"),
    En("Handful of diamonds"),
    En("Bag of diamonds"),
    En("Chest of diamonds"),
};

// Names for the same five items as otherInfoItemBonus, matched by position: item 3 is "Head start"
// here and "Fly ahead at the start of a run." there. Change both lists together.
const AllLanguages::PhraseList AllLanguages::otherNameItemBonus{
    En("Coins"),
    En("Diamonds"),
    En("Hoverboard"),
    En("Head start"),
    En("Score booster"),
};

// If this list were shorter than otherNameItemBonus, Text would give an empty description for the
// missing item.
const AllLanguages::PhraseList AllLanguages::otherInfoItemBonus{
    En("Coins to spend in the shop."),
    En("Diamonds to revive and unlock."),
    En("Ride over obstacles for a while."),
    En("Fly ahead at the start of a run."),
    En("Start with a higher multiplier."),
};
