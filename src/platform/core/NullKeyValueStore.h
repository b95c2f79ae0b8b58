#pragma once
// A store that keeps nothing: the settings store of a world nobody gave one. Every read gives
// the fallback, every write is dropped (the first one logs a warning, once per store), and
// Save succeeds, since nothing was promised to last.
#include "platform/core/KeyValueStore.h"

namespace engine {

class NullKeyValueStore : public KeyValueStore {
public:
    bool HasKey(std::string_view) const override { return false; }
    EntryType TypeOf(std::string_view) const override { return EntryType::None; }
    int GetInt(std::string_view, int fallback = 0) const override { return fallback; }
    std::string GetString(std::string_view, std::string_view fallback = "") const override { return std::string(fallback); }
    void SetInt(std::string_view, int) override { Dropped(); }
    void SetString(std::string_view, std::string_view) override { Dropped(); }
    void DeleteKey(std::string_view) override {}
    void DeleteAll() override {}
    bool Save() override { return true; }
    std::vector<std::string> Keys() const override { return {}; }

private:
    void Dropped();
    bool warned_ = false;
};

} // namespace engine
