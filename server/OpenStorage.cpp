/*
 * Turns the database setting into one Storage object: PostgreSQL, SQLite or a closed storage. An
 * unusable setting is logged and gives the closed one, whose IsOpen() is false, so
 * LaneDashServer::Start() refuses to run.
 */
#include "server/OpenStorage.h"

#include "platform/core/Log.h"
#include "server/SqliteStorage.h"
#ifdef LANEDASH_HAVE_POSTGRES
#include "server/PostgresStorage.h"
#endif

namespace server {

namespace {

// Stands in for a database this build cannot reach: closed, every call fails.
class ClosedStorage final : public Storage {
public:
    bool IsOpen() const override { return false; }
    // An empty optional reports failure, which callers tell apart from a count of 0 or an empty
    // list.
    std::optional<std::int64_t> CountInstall(const std::string&) override { return std::nullopt; }
    std::optional<std::int64_t> InstallCount(const std::string&) override { return std::nullopt; }
    bool SaveScore(const ScorePost&) override { return false; }
    std::optional<std::vector<RivalScore>> TopScores(const std::string&, int) override { return std::nullopt; }
    std::optional<PlayerRank> RankOf(const std::string&) override { return std::nullopt; }
    std::optional<std::vector<RankedScore>> AroundPlayer(const std::string&, int) override { return std::nullopt; }
};

bool IsPostgres(const std::string& database) {
    return database.starts_with("postgresql://") || database.starts_with("postgres://");
}

} // namespace

std::unique_ptr<Storage> OpenStorage(const std::string& database, const std::string& dataDir, int connections) {
    if (IsPostgres(database)) {
#ifdef LANEDASH_HAVE_POSTGRES
        // Only this storage is given `connections`; the SQLite one takes just its folder.
        return std::make_unique<PostgresStorage>(database, connections);
#else
        LOGE("Storage") << "this server was built without libpq (libpq-dev): no PostgreSQL";
        return std::make_unique<ClosedStorage>();
#endif
    }
    // Other text is refused instead of falling back to SQLite, so a mistyped address cannot send
    // scores to a local file unnoticed.
    if (!database.empty()) {
        LOGE("Storage") << "--database takes a postgresql:// address";
        return std::make_unique<ClosedStorage>();
    }
    return std::make_unique<SqliteStorage>(dataDir);
}

} // namespace server
