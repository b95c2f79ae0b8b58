#pragma once
// The persistent settings store: one flat namespace of exact, case-sensitive keys, each holding
// a text or a 32-bit integer. Writes are durable only after Save(). Reading an entry as the
// other type gives the default.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class KeyValueStore {
public:
    enum class EntryType { None, Int, Text };
    virtual ~KeyValueStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual EntryType TypeOf(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = "") const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Makes every write so far durable. Returns false (and logs) when the disk refused it.
    virtual bool Save() = 0;
    virtual std::vector<std::string> Keys() const = 0;
};

} // namespace engine
