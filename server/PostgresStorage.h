#pragma once
// Storage in a PostgreSQL database (or CockroachDB, which speaks its protocol), for servers
// that share one database. Every answer comes from the database: the order in which equal
// scores were reached is a sequence there, and a retried post is recognised by the id kept in
// the player's row. The schema is brought up to date when the storage opens (PostgresSchema).
//
// Each method states its SQL beside its code (a PgQuery for a single statement, prepared once
// per connection; a transaction on a PostgresPool::Session for SaveScore); a new route adds one
// method and its queries here and, for a new table, a schema version in PostgresSchema.cpp.
#include <memory>
#include <string>

#include "server/PostgresPool.h"
#include "server/Storage.h"

namespace server {

class PostgresStorage final : public Storage {
public:
    // Width of a score band (see score_bands in PostgresSchema.cpp); the schema's migration
    // divides by the same number.
    static constexpr std::int64_t kScoreBand = 1000;

    // Connects to `url` and migrates its schema; check IsOpen(). `connections`: how many
    // queries may run at once (request threads beyond it wait for a connection).
    explicit PostgresStorage(const std::string& url, int connections = 16);

    bool IsOpen() const override { return open_; }

    std::optional<std::int64_t> CountInstall(const std::string& gameId) override;
    std::optional<std::int64_t> InstallCount(const std::string& gameId) override;
    bool SaveScore(const ScorePost& post) override;
    std::optional<std::vector<RivalScore>> TopScores(const std::string& country, int limit) override;
    std::optional<PlayerRank> RankOf(const std::string& idUser) override;
    std::optional<std::vector<RankedScore>> AroundPlayer(const std::string& idUser, int radius) override;

private:
    std::optional<PgRows> Run(const PgQuery& query, const std::vector<std::string>& params, const char* what);
    // One try of SaveScore's transaction; `retry` is set when the database asks for another.
    bool TrySaveScore(PostgresPool::Session& session, const ScorePost& post, bool* retry);

    PostgresPool pool_;
    bool open_ = false;
};

} // namespace server
