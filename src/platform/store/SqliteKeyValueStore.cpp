/*
 * Keeps typed settings in one SQLite table, with the statements for it prepared once and reused.
 * Opening runs through OpenFile: check the path, open the connection, let Configure test it, then
 * Prepare compiles the statements; a damaged file is read by the salvager, moved aside and
 * replaced on the way. Writes share one connection and the inTransaction_ flag: the first write
 * opens a transaction, later ones join it, and Save ends it. Reads use the same connection, so
 * they see writes that are not yet saved.
 */
#include "platform/store/SqliteKeyValueStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/store/StoreSalvage.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// These numbers are stored in the type column of players' files, and the salvage code tests for
// the same 1 and 2, so changing them would make existing entries unreadable.
constexpr int kTypeInt = 1;
constexpr int kTypeText = 2;

// SQLite keeps only the latest error of a connection, so this has to be read before another call
// on it. A failed open leaves a null handle when there was no memory for one.
std::string ErrorOf(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// An empty view may carry a null pointer, which SQLite would bind as NULL rather than "".
void BindText(sqlite3_stmt* s, int index, std::string_view text) {
    // The length is passed along because a view need not end in a zero byte. SQLITE_TRANSIENT
    // makes SQLite take its own copy, so the caller's text may go away before the statement runs.
    sqlite3_bind_text(s, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Reads the first column of the first row of a statement as text ("" when there is none).
bool QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return false;
    int rc = sqlite3_step(stmt);
    out.clear();
    if (rc == SQLITE_ROW) {
        if (const unsigned char* t = sqlite3_column_text(stmt, 0)) out = reinterpret_cast<const char*>(t);
    }
    sqlite3_finalize(stmt);
    // No row is a success too, with `out` empty; false is kept for a statement that cannot be
    // compiled or fails while running. Configure's table lookup relies on this and compares the
    // name as well.
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// WAL with synchronous=NORMAL: every committed Save() survives the game being killed, and the
// file never corrupts. Only an operating-system crash or power cut can roll back the last few
// commits, which costs the player at most the last claim; FULL would make every save about
// eight times slower, and the game saves after every purchase and claim.
bool Configure(sqlite3* db, bool mayCreate, std::string* problem = nullptr) {
    // Waits up to a second for a lock held by another connection before a call fails as busy.
    sqlite3_busy_timeout(db, 1000);
    // The journal mode is kept in the file; a tool that only inspects a store leaves it alone.
    std::string mode;
    // Only a failing query stops the set-up; the mode that comes back is not compared, since an
    // in-memory database answers "memory" rather than "wal".
    if (mayCreate && !QueryText(db, "PRAGMA journal_mode=WAL", mode)) return false;
    // Unlike the journal mode this setting belongs to the connection, so it is made on every open,
    // also by inspecting tools.
    if (sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    if (mayCreate) {
        // Runs on every creating open and leaves an existing table alone. The primary key is what
        // lets INSERT OR REPLACE find the old entry; the two value columns may be NULL because an
        // entry fills at most one of them.
        const char* schema =
            "CREATE TABLE IF NOT EXISTS prefs ("
            " key TEXT PRIMARY KEY NOT NULL,"
            " type INTEGER NOT NULL,"
            " int_value INTEGER,"
            " text_value TEXT)";
        if (sqlite3_exec(db, schema, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    } else {
        std::string name;
        if (!QueryText(db, "SELECT name FROM sqlite_master WHERE type='table' AND name='prefs'", name) || name != "prefs") return false;
    }
    std::string check;
    // A healthy file gives the single row "ok"; otherwise QueryText returns the first row of
    // findings. When a step before this fails, `problem` stays untouched and the caller falls back
    // on the connection's error.
    if (!QueryText(db, "PRAGMA quick_check", check)) return false;
    if (check == "ok") return true;
    // The check's own finding names the damage better than the connection's last error.
    if (problem) {
        // Drops SQLite's heading and puts the rest on one log line: "*** in database main
        // ***\nA\nB" becomes "A B", cut at 160 bytes.
        const std::string banner = "*** in database main ***\n";
        if (check.compare(0, banner.size(), banner) == 0) check.erase(0, banner.size());
        for (char& c : check)
            if (c == '\n') c = ' ';
        *problem = check.substr(0, 160);
    }
    return false;
}

// Renames the file (and its write-ahead log) to the first free "<path>.corrupt-<n>".
bool MoveAside(const std::string& path, std::string& movedTo) {
    // The main file decides the result. Its log follows under the matching name, so the kept pair
    // can still be read together and no old log lies beside the fresh store. The -shm file is only
    // an index of the log that SQLite can rebuild, so it is deleted.
    movedTo = Files::MoveAside(path, "Store");
    if (movedTo.empty()) return false;
    std::error_code ec;
    if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", movedTo + "-wal", ec);
    fs::remove(path + "-shm", ec);
    return true;
}

} // namespace

// Owns the compiled statements. They start as null and finalizing null does nothing, so a Prepare
// that stopped halfway is cleaned up the same way as a complete one.
struct SqliteKeyValueStore::Statements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;
    sqlite3_stmt* keys = nullptr;
    ~Statements() {
        for (sqlite3_stmt* s : {get, set, del, delAll, keys}) sqlite3_finalize(s);
    }
};

// Takes over the connection, which the destructor closes. The statements are still null here:
// Prepare must succeed before any entry is read or written.
SqliteKeyValueStore::SqliteKeyValueStore(sqlite3* db, std::string path)
    : db_(db), path_(std::move(path)), stmts_(std::make_unique<Statements>()) {}

// The statements go first because sqlite3_close_v2 keeps a connection alive until its last
// statement is finalized.
SqliteKeyValueStore::~SqliteKeyValueStore() {
    stmts_.reset();
    if (inTransaction_) {
        LOGD("Store") << "closing " << path_ << " with unsaved writes; they are dropped";
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(db_);
}

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::Open(const std::string& path, std::string* whyNot) {
    return OpenFile(path, true, whyNot);
}

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::OpenExisting(const std::string& path, std::string* whyNot) {
    return OpenFile(path, false, whyNot);
}

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::OpenInMemory() { return OpenFile(":memory:", true, nullptr); }

// The common path of all three ways to open. `mayCreate` false means nothing on disk is created,
// moved or replaced, so every problem ends in nullptr; with true, nullptr is left for what
// recovery cannot solve. `why` is cleared first and stays empty on success, even after a recovery,
// which only the log reports.
std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::OpenFile(const std::string& path, bool mayCreate, std::string* whyNot) {
    std::string ignored;
    std::string& why = whyNot ? *whyNot : ignored;
    why.clear();
    std::error_code ec;
    const bool inMemory = path == ":memory:";
    // Anything but a regular file in the store's place (a folder, a FIFO SQLite would wait on,
    // a device) is not a store: kept aside like a damaged one.
    Files::ReadStatus kind = inMemory ? Files::ReadStatus::Ok : Files::Check(path, SIZE_MAX, "Store");
    if (!inMemory) {
        if (!mayCreate && kind != Files::ReadStatus::Ok) {
            why = kind == Files::ReadStatus::Missing ? "there is no settings store" : "it " + Files::Describe(kind, SIZE_MAX);
            LOGW("Store") << "no settings store at " << path;
            return nullptr;
        }
        fs::path parent = fs::path(path).parent_path();
        // An error here is not examined: if the folder is still missing, opening the database
        // fails next and reports it.
        if (mayCreate && !parent.empty()) fs::create_directories(parent, ec);
    }

    auto openDb = [&](sqlite3*& db) {
        int flags = SQLITE_OPEN_READWRITE | (mayCreate ? SQLITE_OPEN_CREATE : 0);
        int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) {
            // SQLite usually hands out a connection even when opening fails. It carries the error
            // text, so it is read before closing, and it must be closed all the same.
            why = ErrorOf(db);
            LOGE("Store") << "cannot open " << path << ": " << why;
            sqlite3_close_v2(db);
            db = nullptr;
        }
        return db != nullptr;
    };
    // Builds a new store at the now vacant path and writes the recovered rows in one transaction,
    // saved at once so they do not depend on the game's next Save. With no rows no transaction
    // opens and Save simply succeeds.
    auto fresh = [&](std::vector<store::SalvagedRow> rows) -> std::unique_ptr<SqliteKeyValueStore> {
        sqlite3* db = nullptr;
        if (!openDb(db)) return nullptr;
        if (!Configure(db, true)) {
            why = ErrorOf(db);
            LOGE("Store") << "cannot set up a fresh store at " << path << ": " << why;
            sqlite3_close_v2(db);
            return nullptr;
        }
        // From here the store owns the connection, so the early returns below close it through the
        // destructor, which also rolls back rows that could not be committed.
        std::unique_ptr<SqliteKeyValueStore> store(new SqliteKeyValueStore(db, path));
        if (!store->Prepare()) {
            why = "its statements cannot be prepared";
            return nullptr;
        }
        for (const store::SalvagedRow& r : rows) {
            if (r.type == kTypeInt) store->SetInt(r.key, r.intValue);
            else store->SetString(r.key, r.textValue);
        }
        if (!store->Save()) {
            why = "the recovered entries cannot be written";
            return nullptr;
        }
        return store;
    };

    // Only a creating open gets here, as the inspecting one has already returned for any status
    // but Ok. There are no entries to salvage, so the fresh store starts empty.
    if (!inMemory && kind != Files::ReadStatus::Ok && kind != Files::ReadStatus::Missing) {
        std::string movedTo;
        if (!MoveAside(path, movedTo)) {
            why = "something that is not a store is in its place and cannot be moved";
            LOGE("Store") << path << " " << Files::Describe(kind, SIZE_MAX) << " and cannot be moved aside";
            return nullptr;
        }
        LOGE("Store") << path << " " << Files::Describe(kind, SIZE_MAX) << "; kept as " << movedTo << ", starting a fresh store";
        return fresh({});
    }

    sqlite3* db = nullptr;
    if (!openDb(db)) return nullptr;
    std::string damage;
    // sqlite3_open_v2 hardly looks at the file's contents, so a file that is no database opens
    // without complaint and is first noticed here.
    if (!Configure(db, mayCreate, &damage)) {
        if (damage.empty()) damage = ErrorOf(db);
        // Closing would fold the log into the damaged file: both are kept as they are.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close_v2(db);
        // An inspected file is left where it is, and an in-memory database has no file to salvage
        // or move.
        if (!mayCreate || inMemory) {
            why = "it is not a readable settings store (" + damage + ")";
            LOGE("Store") << path << " is not a readable settings store: " << damage;
            return nullptr;
        }
        // Whatever the damage, every page that survived still holds its entries: read them by
        // hand before the file is moved aside.
        std::vector<store::SalvagedRow> rows = store::SalvageStoreFile(path);
        std::string movedTo;
        if (!MoveAside(path, movedTo)) {
            why = "it is damaged (" + damage + ") and cannot be moved aside";
            LOGE("Store") << path << " is damaged (" << damage << ") and cannot be moved aside";
            return nullptr;
        }
        LOGE("Store") << path << " is damaged (" << damage << "); kept as " << movedTo << ", starting a fresh store with "
                      << rows.size() << " entries recovered from it";
        return fresh(std::move(rows));
    }
    std::unique_ptr<SqliteKeyValueStore> store(new SqliteKeyValueStore(db, path));
    if (!store->Prepare()) {
        why = "its statements cannot be prepared";
        return nullptr;
    }
    return store;
}

// Needs the table, so it runs after Configure. The && chain stops at the first failure, which is
// logged. The persistent flag tells SQLite that the statements will be kept for long. The column
// order of the first SELECT (0 type, 1 integer, 2 text) is what Fetch, GetInt and GetString index
// by.
bool SqliteKeyValueStore::Prepare() {
    auto prep = [&](const char* sql, sqlite3_stmt*& out) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr) == SQLITE_OK) return true;
        LOGE("Store") << "cannot prepare statement on " << path_ << ": " << ErrorOf(db_);
        return false;
    };
    return prep("SELECT type, int_value, text_value FROM prefs WHERE key = ?1", stmts_->get) &&
           prep("INSERT OR REPLACE INTO prefs (key, type, int_value, text_value) VALUES (?1, ?2, ?3, ?4)", stmts_->set) &&
           prep("DELETE FROM prefs WHERE key = ?1", stmts_->del) && prep("DELETE FROM prefs", stmts_->delAll) &&
           prep("SELECT key FROM prefs ORDER BY key", stmts_->keys);
}

bool SqliteKeyValueStore::Exec(const char* sql) const {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    LOGE("Store") << sql << " failed on " << path_ << ": " << (err ? err : "unknown error");
    // The message was allocated by SQLite and has to go back to its own allocator; null is
    // accepted.
    sqlite3_free(err);
    return false;
}

// Called at the start of each write. The flag follows the result of BEGIN, so after a failure the
// next write tries again.
void SqliteKeyValueStore::BeginWrite() {
    if (inTransaction_) return;
    inTransaction_ = Exec("BEGIN");
}

// The reset comes first because SQLite refuses to bind a statement that is still on a row. On Int
// or Text the row stays current for the caller, who must copy the value and then reset: the reset
// ends the read and invalidates the column pointers. A missing key, a failed read and an unknown
// type number all give None.
KeyValueStore::EntryType SqliteKeyValueStore::Fetch(sqlite3_stmt* stmt, std::string_view key) const {
    sqlite3_reset(stmt);
    BindText(stmt, 1, key);
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) LOGE("Store") << "read of a key failed on " << path_ << ": " << ErrorOf(db_);
        return EntryType::None;
    }
    switch (sqlite3_column_int(stmt, 0)) {
    case kTypeInt: return EntryType::Int;
    case kTypeText: return EntryType::Text;
    default: return EntryType::None;
    }
}

bool SqliteKeyValueStore::HasKey(std::string_view key) const { return TypeOf(key) != EntryType::None; }

KeyValueStore::EntryType SqliteKeyValueStore::TypeOf(std::string_view key) const {
    EntryType t = Fetch(stmts_->get, key);
    sqlite3_reset(stmts_->get);
    return t;
}

// Types are not converted: after SetString("n", "12"), GetInt("n", 7) returns 7.
int SqliteKeyValueStore::GetInt(std::string_view key, int fallback) const {
    int value = fallback;
    if (Fetch(stmts_->get, key) == EntryType::Int) value = sqlite3_column_int(stmts_->get, 1);
    sqlite3_reset(stmts_->get);
    return value;
}

std::string SqliteKeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    std::string value(fallback);
    if (Fetch(stmts_->get, key) == EntryType::Text) {
        // The text is asked for before its size, so that the size counts the UTF-8 form. Using
        // that size keeps zero bytes inside the value; a NULL text reads as "".
        const unsigned char* t = sqlite3_column_text(stmts_->get, 2);
        value = t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(stmts_->get, 2)) : std::string();
    }
    sqlite3_reset(stmts_->get);
    return value;
}

// SetInt("coins", 5) stores ("coins", 1, 5, NULL). Parameters keep their values across a reset, so
// the unused text column is set to NULL explicitly; otherwise the text of an earlier SetString
// would be written with it.
void SqliteKeyValueStore::SetInt(std::string_view key, int value) {
    BeginWrite();
    sqlite3_stmt* s = stmts_->set;
    sqlite3_reset(s);
    BindText(s, 1, key);
    sqlite3_bind_int(s, 2, kTypeInt);
    sqlite3_bind_int(s, 3, value);
    sqlite3_bind_null(s, 4);
    if (sqlite3_step(s) != SQLITE_DONE) LOGE("Store") << "write of an integer failed on " << path_ << ": " << ErrorOf(db_);
    sqlite3_reset(s);
}

void SqliteKeyValueStore::SetString(std::string_view key, std::string_view value) {
    BeginWrite();
    sqlite3_stmt* s = stmts_->set;
    sqlite3_reset(s);
    BindText(s, 1, key);
    sqlite3_bind_int(s, 2, kTypeText);
    sqlite3_bind_null(s, 3);
    BindText(s, 4, value);
    if (sqlite3_step(s) != SQLITE_DONE) LOGE("Store") << "write of a text failed on " << path_ << ": " << ErrorOf(db_);
    sqlite3_reset(s);
}

// Deleting a key that does not exist also ends in SQLITE_DONE and is no error, yet it opens a
// transaction and so counts as an unsaved write.
void SqliteKeyValueStore::DeleteKey(std::string_view key) {
    BeginWrite();
    sqlite3_stmt* s = stmts_->del;
    sqlite3_reset(s);
    BindText(s, 1, key);
    if (sqlite3_step(s) != SQLITE_DONE) LOGE("Store") << "delete failed on " << path_ << ": " << ErrorOf(db_);
    sqlite3_reset(s);
}

// Empties the table but keeps it. Like other writes it takes effect on disk with Save, and closing
// without one brings the entries back.
void SqliteKeyValueStore::DeleteAll() {
    BeginWrite();
    sqlite3_reset(stmts_->delAll);
    if (sqlite3_step(stmts_->delAll) != SQLITE_DONE) LOGE("Store") << "clearing failed on " << path_ << ": " << ErrorOf(db_);
    sqlite3_reset(stmts_->delAll);
}

bool SqliteKeyValueStore::Save() {
    if (!inTransaction_) return true;
    if (Exec("COMMIT")) {
        inTransaction_ = false;
        return true;
    }
    // A failed commit either keeps the transaction open (busy: the next Save retries) or has
    // rolled it back (disk full, I/O error), in which case those writes are gone.
    if (sqlite3_get_autocommit(db_)) {
        inTransaction_ = false;
        LOGE("Store") << "unsaved writes to " << path_ << " were lost";
    }
    return false;
}

std::vector<std::string> SqliteKeyValueStore::Keys() const {
    std::vector<std::string> out;
    sqlite3_stmt* s = stmts_->keys;
    sqlite3_reset(s);
    // Each key is copied before the next step, which invalidates the pointer. The order is by
    // bytes, so "B" comes before "a".
    while (sqlite3_step(s) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(s, 0);
        out.emplace_back(k ? std::string(reinterpret_cast<const char*>(k), sqlite3_column_bytes(s, 0)) : std::string());
    }
    sqlite3_reset(s);
    return out;
}

} // namespace engine
