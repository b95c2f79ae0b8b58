#include "services/GameServices.h"

#include "platform/core/Log.h"

void OfflineGameServices::SignIn(Intent intent) {
    const char* what = intent == Intent::LEADERBOARD ? " (for the leaderboard)" : intent == Intent::ACHEIVMENTS ? " (for achievements)" : "";
    LOGI("GameServices") << "no game services on this platform; sign-in" << what << " skipped";
}

void OfflineGameServices::ReportAchievement(const std::string& id, double progress) {
    LOGD("GameServices") << "no game services on this platform; achievement progress not reported";
}

void OfflineGameServices::ReportScore(const std::string& boardId, int64_t score) {
    LOGD("GameServices") << "no game services on this platform; score " << score << " not reported";
}
