#include "server/PostgresSchema.h"

#include <iterator>

#include "platform/core/Log.h"

namespace server {

namespace {

constexpr const char* kTag = "Postgres";

// Kept portable to CockroachDB: plain tables, B-tree indexes (DESC allowed), a sequence, and
// INSERT ... ON CONFLICT. Avoided: advisory locks, LISTEN/NOTIFY, stored functions and
// triggers, SERIAL's implied sequence, table inheritance and extensions.
struct Migration {
    int version;
    const char* name;
    std::vector<const char*> statements;
};

const Migration kMigrations[] = {
    {1,
     "installs and scores",
     {
         "CREATE TABLE IF NOT EXISTS installs("
         " game_id TEXT PRIMARY KEY,"
         " count BIGINT NOT NULL)",
         "CREATE TABLE IF NOT EXISTS scores("
         " id_user TEXT PRIMARY KEY,"
         " name TEXT NOT NULL,"
         " avatar TEXT NOT NULL,"
         " country TEXT NOT NULL,"
         " score BIGINT NOT NULL,"
         " win BIGINT NOT NULL,"
         " lose BIGINT NOT NULL,"
         " fail BIGINT NOT NULL,"
         " reached BIGINT NOT NULL)",
         // The board of a country, best first: the top list, a player's place and its
         // neighbours all walk it from one end or from the player's score.
         "CREATE INDEX IF NOT EXISTS scores_by_country ON scores(country, score DESC, reached)",
         // The order in which scores were reached, shared by every server on the database.
         "CREATE SEQUENCE IF NOT EXISTS score_reached",
     }},
    {2,
     "retried score posts",
     {
         "ALTER TABLE scores ADD COLUMN IF NOT EXISTS last_post TEXT NOT NULL DEFAULT ''",
     }},
    {3,
     "players by score band",
     {
         // How many players of a country hold a best score in each band of kScoreBand points
         // (PostgresStorage.h): a place is the sum of the bands above plus a count within the
         // player's own band, instead of a count down the whole board.
         "ALTER TABLE scores ADD COLUMN IF NOT EXISTS band BIGINT NOT NULL DEFAULT 0",
         "UPDATE scores SET band = CAST(FLOOR(score / 1000.0) AS BIGINT)",
         "CREATE TABLE IF NOT EXISTS score_bands("
         " country TEXT NOT NULL,"
         " band BIGINT NOT NULL,"
         " players BIGINT NOT NULL,"
         " PRIMARY KEY (country, band))",
         "DELETE FROM score_bands",
         "INSERT INTO score_bands(country, band, players) SELECT country, band, COUNT(*) FROM scores GROUP BY country, band",
     }},
};

// Two servers creating the bookkeeping table at the same moment can both pass IF NOT EXISTS;
// the loser gets a unique violation (23505) or "already exists" (42P07, or 42710 for the
// table's row type) and tries again, then finds the table there.
bool CreateMigrationsTable(PostgresPool& pool) {
    for (int attempt = 1; attempt <= 5; ++attempt) {
        PostgresPool::Session session(pool);
        if (!session.IsConnected()) return false;
        std::string state;
        if (session.Exec("CREATE TABLE IF NOT EXISTS schema_migrations("
                         " version INT PRIMARY KEY,"
                         " name TEXT NOT NULL,"
                         " applied_at TIMESTAMPTZ NOT NULL DEFAULT now())",
                         {}, "schema_migrations not created", &state, true))
            return true;
        if (state != "23505" && state != "42P07" && state != "42710" && state != "40001") {
            LOGE(kTag) << "schema_migrations not created (SQLSTATE " << state << ")";
            return false;
        }
    }
    LOGE(kTag) << "schema_migrations not created: other servers kept racing";
    return false;
}

} // namespace

int PostgresSchemaVersion() { return std::prev(std::end(kMigrations))->version; }

bool MigratePostgres(PostgresPool& pool) {
    if (!CreateMigrationsTable(pool)) return false;
    PostgresPool::Session session(pool);
    if (!session.IsConnected()) return false;
    const auto newest = session.Exec("SELECT COALESCE(MAX(version), 0) FROM schema_migrations", {}, "schema version not read");
    if (!newest || newest->rows.empty()) return false;
    if (std::stoi(newest->rows[0][0]) > PostgresSchemaVersion()) {
        LOGE(kTag) << "the database has schema version " << newest->rows[0][0] << ", newer than this server's "
                   << PostgresSchemaVersion();
        return false;
    }
    for (const Migration& m : kMigrations) {
        if (!session.Exec("BEGIN", {}, "migration not begun")) return false;
        const auto claim = session.Exec("INSERT INTO schema_migrations(version, name) VALUES($1, $2) "
                                        "ON CONFLICT (version) DO NOTHING",
                                        {std::to_string(m.version), m.name}, "migration not claimed");
        bool ok = claim.has_value();
        if (ok && claim->changed == 1) {
            for (const char* sql : m.statements)
                if (ok) ok = session.Exec(sql, {}, m.name).has_value();
            if (ok) LOGI(kTag) << "schema version " << m.version << " (" << m.name << ") applied";
        }
        if (!ok || !session.Exec("COMMIT", {}, "migration not committed")) {
            session.Exec("ROLLBACK", {}, "migration not rolled back");
            LOGE(kTag) << "schema version " << m.version << " not applied";
            return false;
        }
    }
    return true;
}

} // namespace server
