#pragma once
// The snapshot record: mission, challenge, daily-bonus, intro and popup progress that is also
// exchanged with the saved-games service. Arrays are growable so a record from an older or
// newer build can be read and then repaired to the lengths this build expects.
#include <optional>
#include <string>
#include <vector>

class GameData {
public:
    bool isRated = false;
    std::vector<int> MissionAchievedStatus = std::vector<int>(20, 0);
    std::vector<int> PreviousMissionData{-1, -1, -1};
    std::vector<int> MissionsCollectedTimes = std::vector<int>(20, 0);
    std::vector<int> MissionsCollectingData = std::vector<int>(20, 0);
    std::vector<int> MissionsTargets = std::vector<int>(20, 0);
    std::vector<int> MissionsRewards = std::vector<int>(20, 0);
    std::vector<int> MissionsType = std::vector<int>(20, 0);
    std::vector<int> MissionsData = std::vector<int>(20, 0);
    std::vector<int> MissionSkipButtonData = std::vector<int>(20, 0);
    std::vector<int> MissionSkipButtonShowData = std::vector<int>(20, 0);
    int MissionCompleted = 0;
    bool MissionsAlloted = false;
    bool FirstPlay = true;
    int TargetCountRandomGift = 0;
    int CollectedCountRandomGift = 0;
    int mFreeStuffVideosDataA = 0;
    int mFreeStuffVideosDataB = 0;
    int mFreeStuffVideosDataC = 0;
    int mFreeStuffVideosDataD = 0;
    int mPlayCount = 0;
    int mUIIntroStep = 0;
    bool mUIIntroCompleted = false;
    int JuiceCollected = 0;
    int CookieCollected = 0;
    int DonutCollected = 0;
    int CupCakeCollected = 0;
    int PizzaCollected = 0;
    int StrawberryCollected = 0;
    int EggCollected = 0;
    std::string mUserProfileName = "Player";
    bool mSpinWheelUnlocked = false;
    std::string mEventDateTime;
    bool mEventClaimed = false;
    bool mCanShowWelcomeBack = false;
    int mUserDOBYear = 0;
    bool mUserDOBYearSaved = false;
    bool mWordChallengeCompleted = false;
    std::vector<int> ChallengesStatus = std::vector<int>(7, 0);
    std::vector<int> ChallengesCollectingData = std::vector<int>(7, 0);
    std::vector<int> ChallengesTargetData = std::vector<int>(7, 0);
    std::vector<int> ChallengesCollectedTimes = std::vector<int>(7, 0);
    std::vector<int> ChallengesRewards = std::vector<int>(7, 0);
    int mDailyBonusWeek = 1;
    int mDailyBonusCollectedDays = 0;
    std::vector<std::string> miniMoregames;
    int miniMoregamesVersion = 0;

    // One JSON object with every field under its own name, in declaration order, as ASCII.
    std::string ToJson() const;
    // Reads a JSON object; fields that are missing or of the wrong kind keep their initial
    // values (each logged). nullopt (logged) when the text is not a JSON object at all.
    static std::optional<GameData> FromJson(const std::string& text);
    // Whether the text is a JSON object at all (nothing is logged).
    static bool IsJsonObject(const std::string& text);

    bool operator==(const GameData&) const = default;
};
