#include "server/SqliteStorage.h"

#include <sqlite3.h>

#include <filesystem>
#include <iterator>
#include <system_error>

#include "platform/core/Log.h"
#include "server/AroundRows.h"

namespace server {

namespace {

constexpr const char* kTag = "Storage";

// The schema by version, in order; a file at user_version N runs the steps after N, each in
// one transaction with its new version. Version 1 is the first release's schema.
const char* kMigrations[] = {
    R"sql(
CREATE TABLE IF NOT EXISTS installs(
    game_id TEXT PRIMARY KEY,
    count INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS scores(
    id_user TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    avatar TEXT NOT NULL,
    country TEXT NOT NULL,
    score INTEGER NOT NULL,
    win INTEGER NOT NULL,
    lose INTEGER NOT NULL,
    fail INTEGER NOT NULL,
    reached INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS scores_by_country ON scores(country, score DESC, reached);
)sql",
    // The last post's id makes a retried post a no-op; the order of reaching comes from the
    // file (its largest, by index) rather than from the process that opened it.
    R"sql(
ALTER TABLE scores ADD COLUMN last_post TEXT NOT NULL DEFAULT '';
CREATE INDEX IF NOT EXISTS scores_by_reached ON scores(reached);
)sql",
};

// Resets a cached statement on every way out of a call.
struct StatementUse {
    sqlite3_stmt* s;
    ~StatementUse() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

void BindText(sqlite3_stmt* s, int index, const std::string& text) {
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* s, int column) {
    const unsigned char* text = sqlite3_column_text(s, column);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(s, column)) : std::string();
}

} // namespace

SqliteStorage::SqliteStorage(const std::string& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (!std::filesystem::is_directory(dataDir, ec)) {
        LOGE(kTag) << "the data folder " << dataDir << " cannot be used";
        return;
    }
    path_ = (std::filesystem::path(dataDir) / "lanedash-server.sqlite").string();
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        LOGE(kTag) << "cannot open " << path_ << ": " << (db_ ? sqlite3_errmsg(db_) : "out of memory");
        Close();
        return;
    }
    sqlite3_busy_timeout(db_, 2000);
    // Turning a new file to WAL needs it to itself and does not wait for the busy timeout: a
    // second server opening the same new file at that moment tries again for up to 2 s.
    bool wal = false;
    for (int attempt = 0; attempt < 400 && !wal; ++attempt) {
        wal = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!wal && sqlite3_errcode(db_) != SQLITE_BUSY) break;
        if (!wal) sqlite3_sleep(5);
    }
    if (!wal) LOGE(kTag) << path_ << ": cannot use write-ahead logging: " << sqlite3_errmsg(db_);
    if (!wal || !Exec("PRAGMA synchronous=NORMAL") || !Migrate()) {
        Close();
        return;
    }
    countInstall_ = Prepare(
        "INSERT INTO installs(game_id, count) VALUES(?1, 1) "
        "ON CONFLICT(game_id) DO UPDATE SET count = count + 1 RETURNING count");
    installCount_ = Prepare("SELECT count FROM installs WHERE game_id = ?1");
    // The best score stays; its moment of reaching moves only when the score rises. A repeat of
    // the player's last post id is a retry and changes nothing.
    saveScore_ = Prepare(
        "INSERT INTO scores(id_user, name, avatar, country, score, win, lose, fail, reached, last_post) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, (SELECT COALESCE(MAX(reached), 0) + 1 FROM scores), ?9) "
        "ON CONFLICT(id_user) DO UPDATE SET name = excluded.name, avatar = excluded.avatar, "
        "country = excluded.country, win = win + excluded.win, lose = lose + excluded.lose, "
        "fail = fail + excluded.fail, "
        "reached = CASE WHEN excluded.score > score THEN excluded.reached ELSE reached END, "
        "score = MAX(score, excluded.score), last_post = excluded.last_post "
        "WHERE excluded.last_post = '' OR last_post <> excluded.last_post");
    topScores_ = Prepare(
        "SELECT name, avatar, score FROM scores WHERE country = ?1 "
        "ORDER BY score DESC, reached ASC LIMIT ?2");
    // "Ahead of me": a higher score, or the same one reached earlier. Written as a range on the
    // score so that both walk the country's index from the player's place.
    rankOf_ = Prepare(
        "SELECT s.country, s.score, s.win, s.lose, s.fail, "
        "(SELECT COUNT(*) FROM scores o WHERE o.country = s.country AND o.score >= s.score "
        " AND (o.score > s.score OR o.reached < s.reached)) + 1 "
        "FROM scores s WHERE s.id_user = ?1");
    around_ = Prepare(
        "WITH me AS (SELECT country, score, reached FROM scores WHERE id_user = ?1), "
        "above AS (SELECT o.name, o.avatar, o.score, o.reached FROM scores o, me "
        " WHERE o.country = me.country AND o.score >= me.score AND (o.score > me.score OR o.reached < me.reached) "
        " ORDER BY o.score ASC, o.reached DESC LIMIT ?2), "
        "below AS (SELECT o.name, o.avatar, o.score, o.reached FROM scores o, me "
        " WHERE o.country = me.country AND o.score <= me.score AND (o.score < me.score OR o.reached > me.reached) "
        " ORDER BY o.score DESC, o.reached ASC LIMIT ?2) "
        "SELECT -1, name, avatar, score, reached FROM above "
        "UNION ALL SELECT 0, s.name, s.avatar, s.score, s.reached FROM scores s WHERE s.id_user = ?1 "
        "UNION ALL SELECT 1, name, avatar, score, reached FROM below");
    if (!countInstall_ || !installCount_ || !saveScore_ || !topScores_ || !rankOf_ || !around_) {
        Close();
        return;
    }
    LOGI(kTag) << "scores and install counts in " << path_;
}

SqliteStorage::~SqliteStorage() { Close(); }

void SqliteStorage::Close() {
    for (sqlite3_stmt** s : {&countInstall_, &installCount_, &saveScore_, &topScores_, &rankOf_, &around_}) {
        if (*s) sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool SqliteStorage::Migrate() {
    sqlite3_stmt* read = Prepare("PRAGMA user_version");
    if (!read) return false;
    const int version = sqlite3_step(read) == SQLITE_ROW ? sqlite3_column_int(read, 0) : -1;
    sqlite3_finalize(read);
    constexpr int kLatest = static_cast<int>(std::size(kMigrations));
    if (version < 0 || version > kLatest) {
        LOGE(kTag) << path_ << " has schema version " << version << ", newer than this server's " << kLatest;
        return false;
    }
    for (int v = version; v < kLatest; ++v) {
        // BEGIN IMMEDIATE: a second server opening the same file waits instead of migrating too.
        if (!Exec("BEGIN IMMEDIATE")) return false;
        const std::string bump = "PRAGMA user_version = " + std::to_string(v + 1);
        sqlite3_stmt* check = Prepare("PRAGMA user_version");
        const int now = check && sqlite3_step(check) == SQLITE_ROW ? sqlite3_column_int(check, 0) : -1;
        if (check) sqlite3_finalize(check);
        if (now > v) {
            Exec("COMMIT");
            continue;
        }
        if (now != v || !Exec(kMigrations[v]) || !Exec(bump.c_str()) || !Exec("COMMIT")) {
            Exec("ROLLBACK");
            LOGE(kTag) << path_ << ": schema version " << v + 1 << " not applied";
            return false;
        }
    }
    return true;
}

bool SqliteStorage::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        LOGE(kTag) << path_ << ": " << (error ? error : "unknown error");
        sqlite3_free(error);
        return false;
    }
    return true;
}

sqlite3_stmt* SqliteStorage::Prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
        LOGE(kTag) << path_ << ": " << sqlite3_errmsg(db_);
        return nullptr;
    }
    return s;
}

std::optional<std::int64_t> SqliteStorage::CountInstall(const std::string& gameId) {
    std::lock_guard lock(mutex_);
    if (!db_) return std::nullopt;
    StatementUse use{countInstall_};
    BindText(countInstall_, 1, gameId);
    if (sqlite3_step(countInstall_) != SQLITE_ROW) {
        LOGE(kTag) << "install not counted: " << sqlite3_errmsg(db_);
        return std::nullopt;
    }
    const std::int64_t count = sqlite3_column_int64(countInstall_, 0);
    // RETURNING rows are written when the statement runs to its end.
    if (sqlite3_step(countInstall_) != SQLITE_DONE) {
        LOGE(kTag) << "install not counted: " << sqlite3_errmsg(db_);
        return std::nullopt;
    }
    return count;
}

std::optional<std::int64_t> SqliteStorage::InstallCount(const std::string& gameId) {
    std::lock_guard lock(mutex_);
    if (!db_) return std::nullopt;
    StatementUse use{installCount_};
    BindText(installCount_, 1, gameId);
    const int rc = sqlite3_step(installCount_);
    if (rc == SQLITE_ROW) return sqlite3_column_int64(installCount_, 0);
    if (rc == SQLITE_DONE) return 0;
    LOGE(kTag) << "install count not read: " << sqlite3_errmsg(db_);
    return std::nullopt;
}

bool SqliteStorage::SaveScore(const ScorePost& post) {
    std::lock_guard lock(mutex_);
    if (!db_) return false;
    StatementUse use{saveScore_};
    BindText(saveScore_, 1, post.idUser);
    BindText(saveScore_, 2, post.name);
    BindText(saveScore_, 3, post.avatar);
    BindText(saveScore_, 4, post.country);
    sqlite3_bind_int64(saveScore_, 5, post.score);
    sqlite3_bind_int64(saveScore_, 6, post.win);
    sqlite3_bind_int64(saveScore_, 7, post.lose);
    sqlite3_bind_int64(saveScore_, 8, post.fail);
    BindText(saveScore_, 9, post.postId);
    if (sqlite3_step(saveScore_) != SQLITE_DONE) {
        LOGE(kTag) << "score not saved: " << sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

std::optional<std::vector<RivalScore>> SqliteStorage::TopScores(const std::string& country, int limit) {
    std::lock_guard lock(mutex_);
    if (!db_) return std::nullopt;
    StatementUse use{topScores_};
    BindText(topScores_, 1, country);
    sqlite3_bind_int(topScores_, 2, limit);
    std::vector<RivalScore> rows;
    int rc;
    while ((rc = sqlite3_step(topScores_)) == SQLITE_ROW)
        rows.push_back({ColumnText(topScores_, 0), ColumnText(topScores_, 1), sqlite3_column_int64(topScores_, 2)});
    if (rc != SQLITE_DONE) {
        LOGE(kTag) << "scores not read: " << sqlite3_errmsg(db_);
        return std::nullopt;
    }
    return rows;
}

std::optional<PlayerRank> SqliteStorage::RankOf(const std::string& idUser) {
    std::lock_guard lock(mutex_);
    return RankLocked(idUser);
}

std::optional<PlayerRank> SqliteStorage::RankLocked(const std::string& idUser) {
    if (!db_) return std::nullopt;
    StatementUse use{rankOf_};
    BindText(rankOf_, 1, idUser);
    const int rc = sqlite3_step(rankOf_);
    if (rc == SQLITE_DONE) return PlayerRank{};
    if (rc != SQLITE_ROW) {
        LOGE(kTag) << "rank not read: " << sqlite3_errmsg(db_);
        return std::nullopt;
    }
    PlayerRank r;
    r.country = ColumnText(rankOf_, 0);
    r.score = sqlite3_column_int64(rankOf_, 1);
    r.win = sqlite3_column_int64(rankOf_, 2);
    r.lose = sqlite3_column_int64(rankOf_, 3);
    r.fail = sqlite3_column_int64(rankOf_, 4);
    r.rank = sqlite3_column_int64(rankOf_, 5);
    return r;
}

std::optional<std::vector<RankedScore>> SqliteStorage::AroundPlayer(const std::string& idUser, int radius) {
    std::lock_guard lock(mutex_);
    const auto me = RankLocked(idUser);
    if (!me) return std::nullopt;
    if (me->rank == 0) return std::vector<RankedScore>{};
    std::vector<AroundRow> rows;
    {
        StatementUse use{around_};
        BindText(around_, 1, idUser);
        sqlite3_bind_int(around_, 2, radius);
        int rc;
        while ((rc = sqlite3_step(around_)) == SQLITE_ROW)
            rows.push_back({sqlite3_column_int(around_, 0),
                            {ColumnText(around_, 1), ColumnText(around_, 2), sqlite3_column_int64(around_, 3)},
                            sqlite3_column_int64(around_, 4)});
        if (rc != SQLITE_DONE) {
            LOGE(kTag) << "neighbours not read: " << sqlite3_errmsg(db_);
            return std::nullopt;
        }
    }
    return NumberAround(std::move(rows), me->rank);
}

} // namespace server
