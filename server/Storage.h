#pragma once
// What lanedash-server keeps between runs: the install counts and the rival scores. One small
// interface so that a larger deployment can keep them in another database (PostgreSQL) without
// touching the routes; `SqliteStorage` is the one implementation today.
//
// Every call is safe from any request thread. A failure (a full disc, a locked or damaged file)
// is logged by the implementation and reported as false or an empty optional; the route then
// answers with an error status, and nothing half-written is left behind.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

// One score post from the game, already checked by the route (see FormRules).
struct ScorePost {
    std::string idUser;   // the installation's random id: one row each
    std::string name;
    std::string avatar;   // an http(s) address or "Null"
    std::string country;  // the player's country code or "Null"
    std::int64_t score = 0;
    std::int64_t win = 0, lose = 0, fail = 0;  // results since the game's last "Done"
};

// One line of the rival list.
struct RivalScore {
    std::string name;
    std::string avatar;
    std::int64_t score = 0;

    bool operator==(const RivalScore&) const = default;
};

class Storage {
public:
    virtual ~Storage() = default;

    // Counts one more install of the game `gameId`; the new count, or nothing on failure.
    virtual std::optional<std::int64_t> CountInstall(const std::string& gameId) = 0;
    // Installs counted so far for `gameId` (0 for a game never seen); nothing on failure.
    virtual std::optional<std::int64_t> InstallCount(const std::string& gameId) = 0;

    // Stores a score: one row per `idUser`; a lower score than the one held keeps the best,
    // while name, avatar and country follow the latest post and the results add up.
    virtual bool SaveScore(const ScorePost& post) = 0;
    // The best `limit` scores of `country`, highest first; equal scores in the order they
    // were first reached. Nothing on failure.
    virtual std::optional<std::vector<RivalScore>> TopScores(const std::string& country, int limit) = 0;
};

} // namespace server
