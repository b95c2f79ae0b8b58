#pragma once
// A small pool of libpq connections to one PostgreSQL (or CockroachDB) database, shared by the
// request threads. A libpq connection serves one thread at a time, so each query leases one;
// connections open on demand up to the pool's size and are kept for the next query.
//
// Queries are named (PgQuery) and prepared once on each connection the first time it runs
// them: a storage method states its SQL beside its code, and nothing else needs to know it.
// Parameters are always sent apart from the SQL text, as text values.
//
// Failures are logged with the server's error message (never the connection address, which
// may hold a password). A broken connection is dropped and the next lease opens a new one. A
// statement the database asks to retry (a serialization failure or deadlock, SQLSTATE 40001
// and 40P01, routine on CockroachDB) is rolled back there, so it is sent again a few times.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct pg_conn;

namespace server {

// One statement: a name unique in the program and its SQL, with $1, $2, ... for parameters.
struct PgQuery {
    const char* name;
    const char* sql;
};

// The rows of a result as text (NULL reads as ""), and the count of rows it changed.
struct PgRows {
    std::vector<std::vector<std::string>> rows;
    std::int64_t changed = 0;
};

class PostgresPool {
    struct Connection;

public:
    // `url`: a libpq connection string or postgresql:// address. Nothing connects until the
    // first lease.
    PostgresPool(std::string url, int size);
    ~PostgresPool();
    PostgresPool(const PostgresPool&) = delete;
    PostgresPool& operator=(const PostgresPool&) = delete;

    // Runs `query` with `params`; nothing on failure (logged under `what`).
    std::optional<PgRows> Run(const PgQuery& query, const std::vector<std::string>& params, const char* what);

    // One connection held for a sequence of plain statements (a transaction, a migration).
    class Session {
    public:
        explicit Session(PostgresPool& pool);
        ~Session();
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;
        bool IsConnected() const { return c_ != nullptr; }
        // Runs `sql` (no parameters when `params` is empty); nothing on failure, logged under
        // `what` unless `quiet`; `sqlState` gets the error's SQLSTATE.
        std::optional<PgRows> Exec(const std::string& sql, const std::vector<std::string>& params, const char* what,
                                   std::string* sqlState = nullptr, bool quiet = false);

    private:
        PostgresPool& pool_;
        Connection* c_ = nullptr;
        bool broken_ = false;
    };

    // "host:port/database" of the last connection opened, for the log (no user, no password).
    std::string Describe();

private:
    Connection* Lease();
    void Return(Connection* c, bool broken);
    Connection* Open();

    std::string url_;
    int size_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<Connection*> idle_;
    int open_ = 0;  // leased and idle
    std::string described_;
};

} // namespace server
