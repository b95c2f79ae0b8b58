#include "server/SqliteStorage.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

namespace server {

namespace {

constexpr const char* kTag = "Storage";

const char* kSchema = R"sql(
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
)sql";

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
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=NORMAL") || !Exec(kSchema)) {
        Close();
        return;
    }
    countInstall_ = Prepare(
        "INSERT INTO installs(game_id, count) VALUES(?1, 1) "
        "ON CONFLICT(game_id) DO UPDATE SET count = count + 1 RETURNING count");
    installCount_ = Prepare("SELECT count FROM installs WHERE game_id = ?1");
    // The best score stays; its moment of reaching moves only when the score rises.
    saveScore_ = Prepare(
        "INSERT INTO scores(id_user, name, avatar, country, score, win, lose, fail, reached) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9) "
        "ON CONFLICT(id_user) DO UPDATE SET name = excluded.name, avatar = excluded.avatar, "
        "country = excluded.country, win = win + excluded.win, lose = lose + excluded.lose, "
        "fail = fail + excluded.fail, "
        "reached = CASE WHEN excluded.score > score THEN excluded.reached ELSE reached END, "
        "score = MAX(score, excluded.score)");
    topScores_ = Prepare(
        "SELECT name, avatar, score FROM scores WHERE country = ?1 "
        "ORDER BY score DESC, reached ASC LIMIT ?2");
    sqlite3_stmt* last = Prepare("SELECT COALESCE(MAX(reached), 0) FROM scores");
    if (!countInstall_ || !installCount_ || !saveScore_ || !topScores_ || !last) {
        if (last) sqlite3_finalize(last);
        Close();
        return;
    }
    if (sqlite3_step(last) == SQLITE_ROW) nextReached_ = sqlite3_column_int64(last, 0) + 1;
    sqlite3_finalize(last);
    LOGI(kTag) << "scores and install counts in " << path_;
}

SqliteStorage::~SqliteStorage() { Close(); }

void SqliteStorage::Close() {
    for (sqlite3_stmt** s : {&countInstall_, &installCount_, &saveScore_, &topScores_}) {
        if (*s) sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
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
    sqlite3_bind_int64(saveScore_, 9, nextReached_);
    if (sqlite3_step(saveScore_) != SQLITE_DONE) {
        LOGE(kTag) << "score not saved: " << sqlite3_errmsg(db_);
        return false;
    }
    ++nextReached_;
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

} // namespace server
