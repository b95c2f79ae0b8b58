#pragma once
// The editable folder of configuration documents ("CommonData.json", "BaseData.json"). Each
// request looks at the file's time and size, and reads and parses it again when either moved,
// so a saved edit is served at once with no restart. A copy that fails to read or parse is
// logged and the last good copy is kept; a document never read successfully is absent.
// Only the names in kDocuments are ever opened: no request text reaches a path.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace server {

class ConfigFolder {
public:
    static constexpr const char* kDocuments[] = {"CommonData.json", "BaseData.json"};
    // Largest document read; a bigger file counts as unreadable.
    static constexpr size_t kMaxBytes = 256 * 1024;

    explicit ConfigFolder(std::string dir);
    ~ConfigFolder();

    // The current copy of document `name` (one of kDocuments), or null when it has never been
    // read successfully or `name` is not one of them. Thread-safe.
    std::shared_ptr<const nlohmann::json> Document(std::string_view name);
    const std::string& dir() const { return dir_; }

private:
    struct Entry;
    std::string dir_;
    std::mutex mutex_;
    std::unique_ptr<Entry[]> entries_;
};

} // namespace server
