#include "platform/store/StoreSalvage.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "platform/core/Files.h"

// The file format, as far as this needs it: a 100-byte header on page 1 (page size at offset
// 16, reserved bytes per page at 20, the first free-list trunk page at 32), then pages of one
// size. A table b-tree leaf page starts with the flag 0x0D, a cell count at +3 and a cell
// pointer array at +8; each cell is a payload length and a rowid (varints) followed by the
// payload, whose tail may spill into a chain of overflow pages. A payload is a record: a header
// of serial types, then the column values.

namespace engine::store {
namespace {

constexpr size_t kMaxStoreBytes = size_t(512) << 20;
constexpr uint8_t kTableLeaf = 0x0D;

uint32_t Be16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | p[1]; }
uint32_t Be32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }

// A SQLite varint at `at` within [at, end): up to nine bytes, big-endian, seven bits each but
// all eight in the ninth. nullopt when it runs past the end.
std::optional<uint64_t> Varint(const uint8_t* data, size_t end, size_t& at) {
    uint64_t v = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= end) return std::nullopt;
        uint8_t b = data[at++];
        if (i == 8) return (v << 8) | b;
        v = (v << 7) | (b & 0x7f);
        if (!(b & 0x80)) return v;
    }
    return v;
}

bool ValidPageSize(uint32_t size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

// One way of reading the file: a page size and the pages' contents by page number.
class Pages {
public:
    Pages(const std::string& file, uint32_t pageSize, uint32_t reserved) : file_(file), pageSize_(pageSize), usable_(pageSize - reserved) {}

    uint32_t pageSize() const { return pageSize_; }
    uint32_t usable() const { return usable_; }
    uint32_t count() const { return static_cast<uint32_t>((file_.size() + pageSize_ - 1) / pageSize_); }

    // Page n (from 1), or nullptr; `size` is how much of it the file still holds. A page the
    // log holds a later copy of is read from the log.
    const uint8_t* Page(uint32_t n, size_t& size) const {
        if (auto it = logged_.find(n); it != logged_.end()) {
            size = pageSize_;
            return it->second;
        }
        if (n == 0) return nullptr;
        size_t at = size_t(n - 1) * pageSize_;
        if (at >= file_.size()) return nullptr;
        size = std::min<size_t>(pageSize_, file_.size() - at);
        return reinterpret_cast<const uint8_t*>(file_.data()) + at;
    }
    void AddLogged(uint32_t n, const uint8_t* page) { logged_[n] = page; }
    const std::map<uint32_t, const uint8_t*>& logged() const { return logged_; }

private:
    const std::string& file_;
    uint32_t pageSize_, usable_;
    std::map<uint32_t, const uint8_t*> logged_;
};

// The payload of a cell: its local part and then its overflow chain. False when the chain
// leaves the file or loops.
bool Payload(const Pages& pages, const uint8_t* page, size_t pageBytes, size_t at, uint64_t length, std::string& out) {
    const uint64_t u = pages.usable();
    const uint64_t maxLocal = u - 35;
    uint64_t local = length;
    if (length > maxLocal) {
        uint64_t minLocal = ((u - 12) * 32 / 255) - 23;
        uint64_t k = minLocal + (length - minLocal) % (u - 4);
        local = k <= maxLocal ? k : minLocal;
    }
    if (at + local > pageBytes) return false;
    out.assign(reinterpret_cast<const char*>(page + at), local);
    if (local == length) return true;
    if (at + local + 4 > pageBytes) return false;
    uint32_t next = Be32(page + at + local);
    std::set<uint32_t> seen;
    while (out.size() < length) {
        size_t size = 0;
        const uint8_t* over = pages.Page(next, size);
        if (!over || size < 4 || !seen.insert(next).second) return false;
        size_t take = std::min<uint64_t>(length - out.size(), u - 4);
        if (4 + take > size) return false;
        out.append(reinterpret_cast<const char*>(over + 4), take);
        next = Be32(over);
    }
    return true;
}

struct Column {
    enum Kind { Null, Int, Text, Other } kind = Null;
    int64_t i = 0;
    std::string_view text;
};

// The columns of a record, or nullopt when it is not a well-formed record.
std::optional<std::vector<Column>> Record(std::string_view payload) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(payload.data());
    size_t at = 0;
    auto headerSize = Varint(p, payload.size(), at);
    if (!headerSize || *headerSize > payload.size() || *headerSize < at) return std::nullopt;
    std::vector<uint64_t> types;
    while (at < *headerSize) {
        auto t = Varint(p, *headerSize, at);
        if (!t || types.size() > 16) return std::nullopt;
        types.push_back(*t);
    }
    std::vector<Column> cols;
    size_t body = *headerSize;
    for (uint64_t t : types) {
        Column c;
        size_t size = 0;
        if (t == 0) {
            c.kind = Column::Null;
        } else if (t <= 6 || t == 8 || t == 9) {
            static const size_t kIntSize[] = {0, 1, 2, 3, 4, 6, 8};
            size = t <= 6 ? kIntSize[t] : 0;
            if (body + size > payload.size()) return std::nullopt;
            int64_t v = t == 9 ? 1 : 0;
            if (size) {
                v = static_cast<int8_t>(p[body]);  // sign from the first byte
                for (size_t k = 1; k < size; ++k) v = (v << 8) | p[body + k];
            }
            c.kind = Column::Int;
            c.i = v;
        } else if (t >= 13 && (t & 1)) {
            size = static_cast<size_t>((t - 13) / 2);
            if (body + size > payload.size()) return std::nullopt;
            c.kind = Column::Text;
            c.text = payload.substr(body, size);
        } else {
            size = t == 7 ? 8 : t >= 12 ? static_cast<size_t>((t - 12) / 2) : 0;
            if (body + size > payload.size()) return std::nullopt;
            c.kind = Column::Other;
        }
        body += size;
        cols.push_back(c);
    }
    return cols;
}

// A store entry from a record: (key TEXT, type INTEGER, int_value INTEGER, text_value TEXT).
std::optional<SalvagedRow> Entry(const std::vector<Column>& cols, int64_t rowid) {
    if (cols.size() != 4 || cols[0].kind != Column::Text || cols[0].text.empty() || cols[1].kind != Column::Int) return std::nullopt;
    SalvagedRow r;
    r.key = std::string(cols[0].text);
    r.rowid = rowid;
    r.type = static_cast<int>(cols[1].i);
    if (r.type == 1) {
        if (cols[2].kind != Column::Int || cols[2].i < INT32_MIN || cols[2].i > INT32_MAX) return std::nullopt;
        if (cols[3].kind != Column::Null) return std::nullopt;
        r.intValue = static_cast<int>(cols[2].i);
    } else if (r.type == 2) {
        if (cols[2].kind != Column::Null) return std::nullopt;
        if (cols[3].kind == Column::Text) r.textValue = std::string(cols[3].text);
        else if (cols[3].kind != Column::Null) return std::nullopt;
    } else {
        return std::nullopt;
    }
    return r;
}

void ReadLeaf(const Pages& pages, const uint8_t* page, size_t pageBytes, bool firstPage, std::map<std::string, SalvagedRow>& out) {
    const size_t h = firstPage ? 100 : 0;
    if (pageBytes < h + 8 || page[h] != kTableLeaf) return;
    const uint32_t cells = Be16(page + h + 3);
    const size_t pointers = h + 8;
    const size_t end = std::min<size_t>(pageBytes, pages.usable());
    for (uint32_t i = 0; i < cells; ++i) {
        if (pointers + 2 * i + 2 > end) return;
        size_t at = Be16(page + pointers + 2 * i);
        if (at < pointers + 2 * cells || at >= end) continue;
        auto length = Varint(page, end, at);
        auto rowid = Varint(page, end, at);
        if (!length || !rowid || *length > kMaxStoreBytes) continue;
        std::string payload;
        if (!Payload(pages, page, end, at, *length, payload)) continue;
        auto cols = Record(payload);
        if (!cols) continue;
        auto row = Entry(*cols, static_cast<int64_t>(*rowid));
        if (!row) continue;
        auto it = out.find(row->key);
        if (it == out.end() || it->second.rowid < row->rowid) out[row->key] = std::move(*row);
    }
}

// Pages the header's free list names: their old contents are deleted entries.
std::set<uint32_t> FreePages(const Pages& pages) {
    std::set<uint32_t> free;
    size_t firstSize = 0;
    const uint8_t* first = pages.Page(1, firstSize);
    if (!first || firstSize < 100) return free;
    uint32_t trunk = Be32(first + 32);
    for (uint32_t guard = 0; trunk && guard < pages.count() + 1; ++guard) {
        size_t size = 0;
        const uint8_t* p = pages.Page(trunk, size);
        if (!p || size < 8 || !free.insert(trunk).second) break;
        uint32_t leaves = std::min<uint32_t>(Be32(p + 4), static_cast<uint32_t>((size - 8) / 4));
        for (uint32_t i = 0; i < leaves; ++i) free.insert(Be32(p + 8 + 4 * i));
        trunk = Be32(p);
    }
    return free;
}

std::map<std::string, SalvagedRow> Scan(const std::string& file, const std::string& wal, uint32_t pageSize, bool headerOk) {
    uint32_t reserved = headerOk ? static_cast<uint8_t>(file[20]) : 0;
    if (reserved >= pageSize / 2) reserved = 0;
    Pages pages(file, pageSize, reserved);
    // The log's frames, oldest first: a 24-byte frame header (page number, the page count when
    // the frame ends a commit, the log's two salts) and a whole page. Frames count while their
    // salts match the log header's (older frames left behind a restarted log do not) and up to
    // the last one that ends a commit; later copies of a page win.
    if (wal.size() >= 32 && Be32(reinterpret_cast<const uint8_t*>(wal.data()) + 8) == pageSize) {
        const uint8_t* w = reinterpret_cast<const uint8_t*>(wal.data());
        std::vector<std::pair<uint32_t, const uint8_t*>> frames;
        size_t committed = 0;
        for (size_t at = 32; at + 24 + pageSize <= wal.size(); at += 24 + pageSize) {
            if (std::memcmp(w + at + 8, w + 16, 8) != 0) break;
            frames.emplace_back(Be32(w + at), w + at + 24);
            if (Be32(w + at + 4) != 0) committed = frames.size();
        }
        for (size_t i = 0; i < committed; ++i)
            if (frames[i].first) pages.AddLogged(frames[i].first, frames[i].second);
    }
    std::set<uint32_t> free = headerOk ? FreePages(pages) : std::set<uint32_t>{};
    std::map<std::string, SalvagedRow> rows;
    uint32_t last = pages.count();
    for (const auto& [n, p] : pages.logged()) last = std::max(last, n);
    for (uint32_t n = 1; n <= last; ++n) {
        if (free.count(n)) continue;
        size_t size = 0;
        if (const uint8_t* p = pages.Page(n, size)) ReadLeaf(pages, p, size, n == 1, rows);
    }
    return rows;
}

} // namespace

std::vector<SalvagedRow> SalvageStoreFile(const std::string& path) {
    std::string file, wal;
    Files::Read(path, kMaxStoreBytes, file, "Store");
    if (Files::Read(path + "-wal", kMaxStoreBytes, wal, "Store") != Files::ReadStatus::Ok) wal.clear();
    const bool headerOk = file.size() >= 100 && std::memcmp(file.data(), "SQLite format 3", 16) == 0;
    // The header's page size when it looks sane (even a damaged header may keep it), then the
    // sizes SQLite uses; the reading that finds the most entries wins.
    std::vector<uint32_t> sizes;
    if (file.size() >= 18) {
        uint32_t s = Be16(reinterpret_cast<const uint8_t*>(file.data()) + 16);
        if (s == 1) s = 65536;
        if (ValidPageSize(s)) sizes.push_back(s);
    }
    for (uint32_t s : {4096u, 1024u, 2048u, 8192u, 16384u, 32768u, 65536u, 512u})
        if (std::find(sizes.begin(), sizes.end(), s) == sizes.end()) sizes.push_back(s);
    std::map<std::string, SalvagedRow> best;
    for (uint32_t s : sizes) {
        std::map<std::string, SalvagedRow> rows = Scan(file, wal, s, headerOk);
        if (rows.size() > best.size()) best = std::move(rows);
    }
    std::vector<SalvagedRow> out;
    out.reserve(best.size());
    for (auto& [key, row] : best) out.push_back(std::move(row));
    return out;
}

} // namespace engine::store
