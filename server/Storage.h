#pragma once
// What lanedash-server keeps between runs: the install counts and the rival scores. One small
// interface so that the routes never know the database: `SqliteStorage` (one file, the default)
// and `PostgresStorage` (one database that several servers share) implement it, and the storage
// test suite runs every case against both.
//
// Every call is safe from any request thread. A failure (a full disc, a locked or damaged file,
// a lost connection) is logged by the implementation and reported as false or an empty
// optional; the route then answers with an error status, and nothing half-written is left
// behind. Nothing is kept only in one process's memory, so any number of servers sharing one
// database give the same answers.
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
    // The game's own id of this post, sent again when it retries after a lost reply; empty
    // when the client sends none (a retry then adds its results twice).
    std::string postId;
};

// One line of the rival list.
struct RivalScore {
    std::string name;
    std::string avatar;
    std::int64_t score = 0;

    bool operator==(const RivalScore&) const = default;
};

// A line of the board with its place (1 = the best of the country).
struct RankedScore {
    std::int64_t rank = 0;
    RivalScore score;

    bool operator==(const RankedScore&) const = default;
};

// Where one player stands: its place in the country it last posted from, and its row.
struct PlayerRank {
    std::int64_t rank = 0;  // 0: the player has no score
    std::string country;
    std::int64_t score = 0;
    std::int64_t win = 0, lose = 0, fail = 0;

    bool operator==(const PlayerRank&) const = default;
};

class Storage {
public:
    virtual ~Storage() = default;

    // False when the database could not be opened or its schema not brought up to date
    // (logged); every other call then fails.
    virtual bool IsOpen() const = 0;

    // Counts one more install of the game `gameId`; the new count, or nothing on failure.
    virtual std::optional<std::int64_t> CountInstall(const std::string& gameId) = 0;
    // Installs counted so far for `gameId` (0 for a game never seen); nothing on failure.
    virtual std::optional<std::int64_t> InstallCount(const std::string& gameId) = 0;

    // Stores a score: one row per `idUser`; a lower score than the one held keeps the best,
    // while name, avatar and country follow the latest post and the results add up. A post
    // whose non-empty postId equals the player's last one is a retry: it changes nothing and
    // reports true.
    virtual bool SaveScore(const ScorePost& post) = 0;
    // The best `limit` scores of `country`, highest first; equal scores in the order they
    // were first reached. Nothing on failure.
    virtual std::optional<std::vector<RivalScore>> TopScores(const std::string& country, int limit) = 0;
    // The place of `idUser` in its country, in the order of TopScores; rank 0 for a player with
    // no score. Nothing on failure.
    virtual std::optional<PlayerRank> RankOf(const std::string& idUser) = 0;
    // Up to `radius` lines just above `idUser` in its country, its own line, and up to `radius`
    // just below, best first; empty for a player with no score. Nothing on failure.
    virtual std::optional<std::vector<RankedScore>> AroundPlayer(const std::string& idUser, int radius) = 0;
};

} // namespace server
