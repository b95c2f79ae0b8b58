/*
 * Lends libpq connections to threads and runs SQL on them, copying results into plain strings. Run
 * leases a connection for one prepared query, while a Session keeps its lease from constructor to
 * destructor so that its statements share one connection. Both go through Lease and Return, which
 * guard idle_ and open_ with mutex_ and signal returned_ when a connection or a free slot appears.
 * Connecting and querying happen outside that lock, so a slow server does not block threads that
 * return or take idle connections.
 */
#include "server/PostgresPool.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/core/Log.h"

namespace server {

namespace {

constexpr const char* kTag = "Postgres";
// Counts the sends of a statement in total, the first one included.
constexpr int kRetries = 5;

struct ResultFree {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

// The first line of the server's message: enough to say what failed, never a parameter.
std::string FirstLine(const char* message) {
    std::string text = message ? message : "";
    const size_t end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

// A null result or an error without an SQLSTATE, such as a lost connection, is not retryable.
bool IsRetryable(const PGresult* r) {
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    return state && (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0);
}

// A null result, which libpq gives when it is out of memory or cannot send, counts as a failure.
bool Succeeded(const PGresult* r) {
    const ExecStatusType s = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

// Copies every value by its length, so the rows stay valid after the PGresult is cleared.
PgRows Rows(const PGresult* r) {
    PgRows out;
    const int n = PQntuples(r), columns = PQnfields(r);
    out.rows.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        std::vector<std::string>& row = out.rows.emplace_back();
        for (int c = 0; c < columns; ++c) row.emplace_back(PQgetvalue(r, i, c), static_cast<size_t>(PQgetlength(r, i, c)));
    }
    // PQcmdTuples gives an empty string for commands without a row count, such as BEGIN, which
    // becomes 0.
    const char* changed = PQcmdTuples(const_cast<PGresult*>(r));
    out.changed = changed && *changed ? std::atoll(changed) : 0;
    return out;
}

// The pointers borrow from `params`, which must outlive them and stay unmodified.
std::vector<const char*> Pointers(const std::vector<std::string>& params) {
    std::vector<const char*> out;
    out.reserve(params.size());
    for (const std::string& p : params) out.push_back(p.c_str());
    return out;
}

} // namespace

struct PostgresPool::Connection {
    PGconn* conn = nullptr;
    std::vector<std::string> prepared;  // names of the queries prepared on it
};

// At least one slot is needed: with a size of 0, Lease would wait forever.
PostgresPool::PostgresPool(std::string url, int size) : url_(std::move(url)), size_(std::max(1, size)) {}

// Closes idle connections only, so every lease must have been returned before the pool is
// destroyed.
PostgresPool::~PostgresPool() {
    std::lock_guard lock(mutex_);
    for (Connection* c : idle_) {
        PQfinish(c->conn);
        delete c;
    }
}

// Must be called without mutex_ held, because it blocks on the network and locks the mutex itself
// to set described_.
PostgresPool::Connection* PostgresPool::Open() {
    PGconn* conn = PQconnectdb(url_.c_str());
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        LOGE(kTag) << "cannot connect: " << FirstLine(conn ? PQerrorMessage(conn) : "out of memory");
        // libpq wants PQfinish even after a failed connect, to free the object; null is accepted.
        PQfinish(conn);
        return nullptr;
    }
    // Warnings and notices ("relation already exists, skipping") would go to stderr.
    PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
    {
        std::lock_guard lock(mutex_);
        const char* host = PQhost(conn);
        described_ = std::string(host && *host ? host : "local") + ":" + PQport(conn) + "/" + PQdb(conn);
    }
    return new Connection{conn, {}};
}

// Waits without a time limit while all slots are leased; null means that a new connection could
// not be opened.
PostgresPool::Connection* PostgresPool::Lease() {
    {
        std::unique_lock lock(mutex_);
        returned_.wait(lock, [this] { return !idle_.empty() || open_ < size_; });
        if (!idle_.empty()) {
            Connection* c = idle_.back();
            idle_.pop_back();
            return c;
        }
        // The slot is claimed before the lock is dropped, so threads connecting at the same time
        // cannot exceed size_.
        ++open_;
    }
    Connection* c = Open();
    if (!c) {
        // Gives the claimed slot back and wakes a waiter, which may now try to connect itself.
        std::lock_guard lock(mutex_);
        --open_;
        returned_.notify_one();
    }
    return c;
}

void PostgresPool::Return(Connection* c, bool broken) {
    // A connection still inside a transaction is closed too, which makes the server roll back and
    // keeps the next lease from inheriting it.
    if (broken || PQstatus(c->conn) != CONNECTION_OK || PQtransactionStatus(c->conn) != PQTRANS_IDLE) {
        PQfinish(c->conn);
        delete c;
        std::lock_guard lock(mutex_);
        --open_;
    } else {
        std::lock_guard lock(mutex_);
        idle_.push_back(c);
    }
    // Signals in both cases: a dropped connection frees a slot that a waiter can fill.
    returned_.notify_one();
}

std::string PostgresPool::Describe() {
    std::lock_guard lock(mutex_);
    return described_;
}

std::optional<PgRows> PostgresPool::Run(const PgQuery& query, const std::vector<std::string>& params, const char* what) {
    Connection* c = Lease();
    if (!c) return std::nullopt;
    if (std::find(c->prepared.begin(), c->prepared.end(), query.name) == c->prepared.end()) {
        Result prepared(PQprepare(c->conn, query.name, query.sql, static_cast<int>(params.size()), nullptr));
        if (!Succeeded(prepared.get())) {
            LOGE(kTag) << what << ": " << FirstLine(PQerrorMessage(c->conn));
            Return(c, PQstatus(c->conn) != CONNECTION_OK);
            return std::nullopt;
        }
        // Recorded only after success, so a failed prepare is tried again by the next Run on this
        // connection.
        c->prepared.push_back(query.name);
    }
    const std::vector<const char*> values = Pointers(params);
    for (int attempt = 1;; ++attempt) {
        Result r(PQexecPrepared(c->conn, query.name, static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0));
        if (Succeeded(r.get())) {
            PgRows rows = Rows(r.get());
            Return(c, false);
            return rows;
        }
        // Attempts 1 to 4 may go round again at once; a retryable error on the fifth is logged and
        // returned as a failure.
        if (attempt < kRetries && IsRetryable(r.get())) continue;
        LOGE(kTag) << what << ": " << FirstLine(PQerrorMessage(c->conn));
        Return(c, PQstatus(c->conn) != CONNECTION_OK);
        return std::nullopt;
    }
}

// May block in Lease. A thread holding a Session should not lease again from the same pool: with
// one slot it would wait for itself.
PostgresPool::Session::Session(PostgresPool& pool) : pool_(pool), c_(pool.Lease()) {}

PostgresPool::Session::~Session() {
    if (c_) pool_.Return(c_, broken_);
}

// Sends a statement once, with no retry: an error inside a transaction aborts all of it, so the
// caller has to start over from BEGIN.
std::optional<PgRows> PostgresPool::Session::Exec(const std::string& sql, const std::vector<std::string>& params,
                                                  const char* what, std::string* sqlState, bool quiet) {
    if (!c_) return std::nullopt;
    const std::vector<const char*> values = Pointers(params);
    Result r(params.empty() ? PQexec(c_->conn, sql.c_str())
                            : PQexecParams(c_->conn, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                                           nullptr, nullptr, 0));
    if (Succeeded(r.get())) return Rows(r.get());
    // Written only when a statement fails; it becomes empty if the error carries no SQLSTATE.
    if (sqlState) {
        const char* state = r ? PQresultErrorField(r.get(), PG_DIAG_SQLSTATE) : nullptr;
        *sqlState = state ? state : "";
    }
    if (!quiet) LOGE(kTag) << what << ": " << FirstLine(PQerrorMessage(c_->conn));
    if (PQstatus(c_->conn) != CONNECTION_OK) broken_ = true;
    return std::nullopt;
}

} // namespace server
