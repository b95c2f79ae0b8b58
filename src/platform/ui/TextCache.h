#pragma once
// Rendered labels by text and style, so a label that shows what it showed before (a counter
// flipping back, the same caption on ten buttons) reuses its texture instead of drawing again.
// Least recently used entries go once the cache holds more than its pixel budget; labels keep
// their own reference, so an evicted texture stays valid while it is on screen.
// A full cache recycles its oldest entry for the next miss (its key string, its map node, and
// its result when no label still shows it), so a label that changes every frame (the score)
// costs no allocation once the cache has filled.
#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/ui/TextRasterizer.h"

namespace engine {

class TextCache {
public:
    explicit TextCache(size_t maxBytes = 48u << 20, size_t maxEntries = 1024) : maxBytes_(maxBytes), maxEntries_(maxEntries) {}

    RenderedTextPtr Get(TextRasterizer& rasterizer, std::string_view text, const TextStyle& style);
    void Clear();
    size_t size() const { return entries_.size(); }
    size_t bytes() const { return bytes_; }
    size_t renders() const { return renders_; }  // misses that drew

private:
    struct Entry {
        std::string key;
        std::shared_ptr<RenderedText> value;  // handed out as const
        size_t bytes;
    };
    static void MakeKey(const TextRasterizer& r, std::string_view text, const TextStyle& style, std::string& key);
    void Evict();

    size_t maxBytes_, maxEntries_;
    size_t bytes_ = 0;
    size_t renders_ = 0;
    std::list<Entry> order_;  // most recent first
    std::unordered_map<std::string_view, std::list<Entry>::iterator> entries_;
    std::string lookup_;  // the key being looked up, reused from call to call
};

} // namespace engine
