#pragma once
// Picks the storage a server keeps its data in: a PostgreSQL database when `database` is a
// postgresql:// (or postgres://) address, else SQLite in `dataDir`.
#include <memory>
#include <string>

#include "server/Storage.h"

namespace server {

// Never null; a database that cannot be used gives a storage whose IsOpen() is false (logged),
// also for a PostgreSQL address on a server built without libpq.
std::unique_ptr<Storage> OpenStorage(const std::string& database, const std::string& dataDir, int connections);

} // namespace server
