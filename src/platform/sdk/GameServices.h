#pragma once
// The platform's game services (on a phone: the games service of the app store): sign-in,
// leaderboards, achievements and named saved-game slots. Every answer comes through a
// callback that may run on the service's own thread, possibly before the call returns; the
// game moves answers to its main thread. NullGameServices stands in where there are none.
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class GameServices {
public:
    // Whether a player is signed in after the attempt, and the service's words on it.
    using SignInDone = std::function<void(bool signedIn, const std::string& message)>;

    // One saved-game slot as the service describes it.
    struct SavedGame {
        std::string name;
        int64_t lastWrittenMs = 0;  // Unix time of the last commit, in milliseconds; 0 unknown
        std::string token;          // the service's own handle of the opened slot
    };
    // The slot was written apart in two places (two devices): return the version to keep.
    enum class Keep { Original, Other };
    using Conflict = std::function<Keep(const SavedGame& original, const SavedGame& other)>;
    using Opened = std::function<void(bool ok, const SavedGame& slot)>;
    using Read = std::function<void(bool ok, const std::string& bytes)>;
    using Written = std::function<void(bool ok)>;

    virtual ~GameServices() = default;

    // Signs in a returning player without showing anything; `done` hears false when that
    // needs the player, when refused, or when the service fails.
    virtual void SignInSilently(SignInDone done) = 0;
    // Signs in, showing the service's own screens where needed; `done` hears false when the
    // player cancels or the service fails.
    virtual void SignIn(SignInDone done) = 0;
    // Signs the player out; nothing when nobody is signed in.
    virtual void SignOut() = 0;
    virtual bool IsSignedIn() const = 0;

    // Posts a score to a leaderboard; dropped when nobody is signed in or the post fails.
    virtual void PostScore(const std::string& leaderboardId, int64_t score) = 0;
    // Opens the service's leaderboard screen (every board when `leaderboardId` is empty);
    // nothing when nobody is signed in.
    virtual void ShowLeaderboard(const std::string& leaderboardId) = 0;
    // Unlocks an achievement; dropped when nobody is signed in or the report fails.
    virtual void UnlockAchievement(const std::string& achievementId) = 0;
    // Adds steps to an incremental achievement; dropped like an unlock.
    virtual void IncrementAchievement(const std::string& achievementId, int steps) = 0;
    // Opens the service's achievements screen; nothing when nobody is signed in.
    virtual void ShowAchievements() = 0;

    // Opens the named slot (made empty when new). Two diverging versions go to `onConflict`;
    // without it the one written last is kept. `done` hears false, with only the name filled
    // in, when nobody is signed in or the open fails.
    virtual void OpenSavedGame(const std::string& name, Conflict onConflict, Opened done) = 0;
    // Reads an opened slot's bytes; false with no bytes when the slot is not open or the read
    // fails.
    virtual void ReadSavedGame(const SavedGame& slot, Read done) = 0;
    // Replaces an opened slot's bytes (no description, picture or play time); false, leaving
    // the slot as it was, when the slot is not open or the commit fails.
    virtual void WriteSavedGame(const SavedGame& slot, const std::string& bytes, Written done) = 0;
};

} // namespace engine
