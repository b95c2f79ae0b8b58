/*
 * Looks up a JSON document by name and returns the last copy that parsed, reading the file again
 * only when its stat result differs from the one seen before. Under one lock, a call compares
 * stamps, records the new one, then either swaps in the freshly parsed object or falls back to the
 * copy already held.
 */
#include "server/ConfigFolder.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace server {

namespace {
constexpr const char* kTag = "Config";
constexpr size_t kDocumentCount = std::size(ConfigFolder::kDocuments);

// What tells one saved copy of a file from the next.
struct Stamp {
    // A file that cannot be examined keeps all four at -1; the negative size is what Document()
    // tests for a missing file.
    long long seconds = -1, nanoseconds = -1, size = -1, inode = -1;
    bool operator==(const Stamp&) const = default;
};

Stamp StampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {static_cast<long long>(st.st_mtim.tv_sec), static_cast<long long>(st.st_mtim.tv_nsec),
            static_cast<long long>(st.st_size), static_cast<long long>(st.st_ino)};
}
} // namespace

struct ConfigFolder::Entry {
    Stamp seen;  // the copy last looked at, good or not
    std::shared_ptr<const nlohmann::json> good;
};

ConfigFolder::ConfigFolder(std::string dir) : dir_(std::move(dir)), entries_(new Entry[kDocumentCount]) {}
// Defined here because the array of Entry can only be destroyed where Entry is complete.
ConfigFolder::~ConfigFolder() = default;

std::shared_ptr<const nlohmann::json> ConfigFolder::Document(std::string_view name) {
    size_t index = 0;
    while (index < kDocumentCount && name != kDocuments[index]) ++index;
    if (index == kDocumentCount) return nullptr;

    const std::string path = dir_ + "/" + kDocuments[index];
    // Held through the read and parse too, so simultaneous requests after an edit parse the file
    // once.
    std::lock_guard lock(mutex_);
    Entry& entry = entries_[index];
    const Stamp stamp = StampOf(path);
    if (stamp == entry.seen) return entry.good;
    // Recorded before the checks below, so a bad copy is read and logged once, not on each
    // request, until the file changes.
    entry.seen = stamp;

    if (stamp.size < 0) {
        LOGW(kTag) << path << " is missing" << (entry.good ? "; serving the last good copy" : "");
        return entry.good;
    }
    if (stamp.size > static_cast<long long>(kMaxBytes)) {
        LOGW(kTag) << path << " is larger than " << kMaxBytes << " bytes; not read";
        return entry.good;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (!in.good() && !in.eof()) {
        LOGW(kTag) << path << " cannot be read" << (entry.good ? "; serving the last good copy" : "");
        return entry.good;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text, nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        const size_t upTo = std::min(text.size(), static_cast<size_t>(e.byte));
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(upTo), '\n');
        LOGW(kTag) << path << ":" << line << ": not valid JSON" << (entry.good ? "; serving the last good copy" : "");
        return entry.good;
    }
    if (!doc.is_object()) {
        LOGW(kTag) << path << ": not a JSON object" << (entry.good ? "; serving the last good copy" : "");
        return entry.good;
    }
    // Replaces the pointer, not the object, so callers still holding the previous copy can go on
    // reading it.
    entry.good = std::make_shared<const nlohmann::json>(std::move(doc));
    LOGI(kTag) << "loaded " << path;
    return entry.good;
}

} // namespace server
