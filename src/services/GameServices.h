#pragma once
// The platform's game services (sign-in, leaderboards, achievements) as the hub uses them.
// OfflineGameServices stands in where there are none: nothing signs in, and every request
// is logged and dropped.
#include <cstdint>
#include <string>

class GameServices {
public:
    // What to open once a sign-in started for it has succeeded.
    enum class Intent { NONE, LEADERBOARD, ACHEIVMENTS };

    virtual ~GameServices() = default;
    // Signs in (interactively), then opens what the intent asks for; a failed sign-in opens
    // nothing.
    virtual void SignIn(Intent intent) = 0;
    virtual void SignOut() = 0;
    virtual bool IsSignedIn() const = 0;
    // Reports progress 0..100 of an achievement.
    virtual void ReportAchievement(const std::string& id, double progress) = 0;
    virtual void ReportScore(const std::string& boardId, int64_t score) = 0;
};

class OfflineGameServices : public GameServices {
public:
    void SignIn(Intent intent) override;
    void SignOut() override {}
    bool IsSignedIn() const override { return false; }
    void ReportAchievement(const std::string& id, double progress) override;
    void ReportScore(const std::string& boardId, int64_t score) override;
};
