#pragma once
// The settings store on one SQLite file: a single table of typed entries. Every write goes into
// a transaction that stays open until Save() commits it, so a burst of writes costs one commit
// and nothing reaches the disk without an explicit Save(). Destroying the store without Save()
// rolls the open writes back on purpose: the app saves on pause and quit, and a crash keeps the
// last saved state rather than a half-written one.
//
// Main thread only. A file that is not a readable database is moved aside to
// "<file>.corrupt-<n>" (kept for inspection) and a fresh store takes its place, with what could
// be recovered from the damaged file (StoreSalvage.h).
#include <memory>
#include <string>

#include "platform/core/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteKeyValueStore : public KeyValueStore {
public:
    // Opens or creates the store at `path` (parent folders are made). A damaged file (or
    // anything that is not a regular file) is moved aside and replaced by a fresh store holding
    // every entry that could still be read from it, logged as an error. nullptr (logged, and
    // the reason in `whyNot`) only when no database can be made at that path at all.
    static std::unique_ptr<SqliteKeyValueStore> Open(const std::string& path, std::string* whyNot = nullptr);
    // Opens a store that must already exist and be readable; nullptr (logged, the reason in
    // `whyNot`) otherwise. Never creates, moves or repairs a file: for tools that inspect a
    // player's data.
    static std::unique_ptr<SqliteKeyValueStore> OpenExisting(const std::string& path, std::string* whyNot = nullptr);
    // A store that lives in memory only: the fallback when the data folder cannot be written.
    static std::unique_ptr<SqliteKeyValueStore> OpenInMemory();

    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    bool HasKey(std::string_view key) const override;
    EntryType TypeOf(std::string_view key) const override;
    int GetInt(std::string_view key, int fallback = 0) const override;
    std::string GetString(std::string_view key, std::string_view fallback = "") const override;
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool Save() override;
    // Sorted by key (byte order).
    std::vector<std::string> Keys() const override;

    const std::string& path() const { return path_; }
    // Writes made since the last successful Save().
    bool HasUnsavedWrites() const { return inTransaction_; }

private:
    struct Statements;
    SqliteKeyValueStore(sqlite3* db, std::string path);
    static std::unique_ptr<SqliteKeyValueStore> OpenFile(const std::string& path, bool mayCreate, std::string* whyNot);
    bool Prepare();
    void BeginWrite();
    bool Exec(const char* sql) const;
    // Steps a statement that reads one entry; returns its type and leaves the row current.
    EntryType Fetch(sqlite3_stmt* stmt, std::string_view key) const;

    sqlite3* db_;
    std::string path_;
    std::unique_ptr<Statements> stmts_;
    bool inTransaction_ = false;
};

} // namespace engine
