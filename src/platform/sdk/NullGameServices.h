#pragma once
// The game services of a build without any: nobody ever signs in, each sign-in answers false
// at once, reports are logged and dropped, the screens never open and every saved-game call
// answers false, so the game carries on with its local record.
#include "platform/sdk/GameServices.h"

namespace engine {

class NullGameServices : public GameServices {
public:
    void SignInSilently(SignInDone done) override;
    void SignIn(SignInDone done) override;
    void SignOut() override {}
    bool IsSignedIn() const override { return false; }
    void PostScore(const std::string& leaderboardId, int64_t score) override;
    void ShowLeaderboard(const std::string& leaderboardId) override;
    void UnlockAchievement(const std::string& achievementId) override;
    void IncrementAchievement(const std::string& achievementId, int steps) override;
    void ShowAchievements() override;
    void OpenSavedGame(const std::string& name, Conflict onConflict, Opened done) override;
    void ReadSavedGame(const SavedGame& slot, Read done) override;
    void WriteSavedGame(const SavedGame& slot, const std::string& bytes, Written done) override;
};

} // namespace engine
