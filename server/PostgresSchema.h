#pragma once
// The PostgreSQL schema by version, and the start-up step that brings a database up to date.
// A new table or index is one more entry at the end of the list in PostgresSchema.cpp; the
// entries already there never change, since databases out there have run them.
//
// Migrating is safe when several servers start at once, without advisory locks (CockroachDB
// has none): each version is applied in one transaction that first claims its row in
// `schema_migrations` with INSERT ... ON CONFLICT DO NOTHING. A second server's claim waits
// on the first one's uncommitted row and then finds it taken, so it skips the version; a
// claim that fails rolls the whole version back. Every statement is also idempotent (IF NOT
// EXISTS), so a version half-applied by a database without transactional schema changes is
// completed by the next start.
#include <string>

#include "server/PostgresPool.h"

namespace server {

// The newest schema version this server knows.
int PostgresSchemaVersion();

// Applies every version the database lacks; false (logged) on failure, or when the database
// holds a version newer than this server's.
bool MigratePostgres(PostgresPool& pool);

} // namespace server
