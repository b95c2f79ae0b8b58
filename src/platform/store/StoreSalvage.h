#pragma once
// Recovers the entries of a damaged settings store by reading its pages by hand, the way
// SQLite's own recovery does: every table leaf page of the file (and of its write-ahead log)
// is parsed on its own, so a damaged header, a damaged page in the middle or a cut-off file
// costs only the entries that lay on the lost pages. SQLite itself refuses the whole file in
// those cases, and Debian's library has no recovery extension.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::store {

struct SalvagedRow {
    std::string key;
    int type = 0;             // the store's entry type: 1 integer, 2 text
    int intValue = 0;
    std::string textValue;
    int64_t rowid = 0;        // later writes of a key get higher rowids
};

// The entries found in the store file at `path` and its "-wal", one per key (the latest
// write found), in key order. Pages on the free list are skipped when the header says where
// it is; records that do not have the store's four columns are ignored.
std::vector<SalvagedRow> SalvageStoreFile(const std::string& path);

} // namespace engine::store
