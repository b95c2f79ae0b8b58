/*
 * Answers every call that takes a callback with a failure before returning, on the caller's
 * thread, and drops the rest. A caller must therefore have its own state ready before it calls.
 */
#include "platform/sdk/NullGameServices.h"

#include "platform/core/Log.h"

namespace engine {
namespace {

// Opens the log lines and is also the message the sign-in callbacks receive.
constexpr const char* kNone = "no game services on this platform";

} // namespace

void NullGameServices::SignInSilently(SignInDone done) {
    LOGD("GameServices") << kNone << "; silent sign-in skipped";
    // Calling an empty std::function throws, so each callback is tested first.
    if (done) done(false, kNone);
}

void NullGameServices::SignIn(SignInDone done) {
    LOGI("GameServices") << kNone << "; sign-in skipped";
    if (done) done(false, kNone);
}

void NullGameServices::PostScore(const std::string& leaderboardId, int64_t score) {
    LOGD("GameServices") << kNone << "; score " << score << " not posted";
}

void NullGameServices::ShowLeaderboard(const std::string& leaderboardId) { LOGD("GameServices") << kNone << "; no leaderboard to show"; }

void NullGameServices::UnlockAchievement(const std::string& achievementId) {
    LOGD("GameServices") << kNone << "; achievement not unlocked";
}

void NullGameServices::IncrementAchievement(const std::string& achievementId, int steps) {
    LOGD("GameServices") << kNone << "; achievement steps not reported";
}

void NullGameServices::ShowAchievements() { LOGD("GameServices") << kNone << "; no achievements to show"; }

void NullGameServices::OpenSavedGame(const std::string& name, Conflict onConflict, Opened done) {
    LOGD("GameServices") << kNone << "; saved game \"" << name << "\" not opened";
    // Filled by position as name, time and token, so it depends on the field order of SavedGame.
    if (done) done(false, SavedGame{name, 0, {}});
}

void NullGameServices::ReadSavedGame(const SavedGame& slot, Read done) {
    if (done) done(false, {});
}

void NullGameServices::WriteSavedGame(const SavedGame& slot, const std::string& bytes, Written done) {
    if (done) done(false);
}

} // namespace engine
