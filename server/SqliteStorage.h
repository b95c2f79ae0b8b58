#pragma once
// Storage in one SQLite file (WAL, synchronous=NORMAL): a few tens of microseconds a write,
// and readers never wait for a writer. One connection behind a lock: the server's writes are
// single rows, so the lock is held for one statement at a time. Bound parameters only.
// The file's schema version is its user_version; opening an older file migrates it.
#include <memory>
#include <mutex>
#include <string>

#include "server/Storage.h"

struct sqlite3;
struct sqlite3_stmt;

namespace server {

class SqliteStorage final : public Storage {
public:
    // Opens (creating when missing) "lanedash-server.sqlite" in `dataDir`, which is created
    // too. Check IsOpen(): a folder or file that cannot be used is logged and leaves it closed,
    // and every call then fails.
    explicit SqliteStorage(const std::string& dataDir);
    ~SqliteStorage() override;
    SqliteStorage(const SqliteStorage&) = delete;
    SqliteStorage& operator=(const SqliteStorage&) = delete;

    bool IsOpen() const override { return db_ != nullptr; }
    const std::string& path() const { return path_; }

    std::optional<std::int64_t> CountInstall(const std::string& gameId) override;
    std::optional<std::int64_t> InstallCount(const std::string& gameId) override;
    bool SaveScore(const ScorePost& post) override;
    std::optional<std::vector<RivalScore>> TopScores(const std::string& country, int limit) override;
    std::optional<PlayerRank> RankOf(const std::string& idUser) override;
    std::optional<std::vector<RankedScore>> AroundPlayer(const std::string& idUser, int radius) override;

private:
    bool Migrate();
    std::optional<PlayerRank> RankLocked(const std::string& idUser);
    bool Exec(const char* sql);
    sqlite3_stmt* Prepare(const char* sql);
    void Close();

    std::mutex mutex_;
    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* countInstall_ = nullptr;
    sqlite3_stmt* installCount_ = nullptr;
    sqlite3_stmt* saveScore_ = nullptr;
    sqlite3_stmt* topScores_ = nullptr;
    sqlite3_stmt* rankOf_ = nullptr;
    sqlite3_stmt* around_ = nullptr;
};

} // namespace server
