#include "platform/ui/TextCache.h"

#include <cstring>

namespace engine {

void TextCache::MakeKey(const TextRasterizer& r, std::string_view text, const TextStyle& s, std::string& key) {
    // The style is packed as raw bytes ahead of the text: exact, cheap, and free of separator
    // clashes with whatever the text contains.
    struct Packed {
        const void* rasterizer;
        float size, wrap, spacing, outline;
        float color[4], outlineColor[4], shadowColor[4];
        float shadowOffset[2];
        int align;
        int bold;
    } p;
    std::memset(&p, 0, sizeof p);
    p.rasterizer = &r;
    p.size = s.pixelSize;
    p.wrap = s.wrapWidth;
    p.spacing = s.lineSpacing;
    p.outline = s.outlineWidth;
    for (int k = 0; k < 4; ++k) {
        p.color[k] = s.color[k];
        p.outlineColor[k] = s.outlineColor[k];
        p.shadowColor[k] = s.shadowColor[k];
    }
    p.shadowOffset[0] = s.shadowOffset.x;
    p.shadowOffset[1] = s.shadowOffset.y;
    p.align = static_cast<int>(s.align);
    p.bold = s.bold ? 1 : 0;
    key.assign(reinterpret_cast<const char*>(&p), sizeof(Packed));
    key.append(s.language);
    key.push_back('\0');
    key.append(text);
}

RenderedTextPtr TextCache::Get(TextRasterizer& rasterizer, std::string_view text, const TextStyle& style) {
    MakeKey(rasterizer, text, style, lookup_);
    if (auto it = entries_.find(lookup_); it != entries_.end()) {
        order_.splice(order_.begin(), order_, it->second);
        return it->second->value;
    }
    if (!order_.empty() && order_.size() >= maxEntries_) {
        // Full: the oldest entry becomes the new one. Its map node is taken out before its key
        // changes (the map's key views the entry's string) and put back with the new key.
        auto slot = std::prev(order_.end());
        auto node = entries_.extract(slot->key);
        bytes_ -= slot->bytes;
        order_.splice(order_.begin(), order_, slot);
        slot->key.assign(lookup_);
        // A label still showing the old result keeps it; otherwise its buffers are reused.
        if (!slot->value || slot->value.use_count() != 1) slot->value = std::make_shared<RenderedText>();
        rasterizer.RenderInto(text, style, *slot->value);
        node.key() = slot->key;
        node.mapped() = slot;
        entries_.insert(std::move(node));
    } else {
        order_.push_front(Entry{lookup_, std::make_shared<RenderedText>(), 0});
        rasterizer.RenderInto(text, style, *order_.front().value);
        entries_.emplace(order_.front().key, order_.begin());
    }
    ++renders_;
    Entry& e = order_.front();
    e.bytes = e.value->texture ? e.value->texture->rgba.size() : 0;
    bytes_ += e.bytes;
    RenderedTextPtr out = e.value;
    Evict();
    return out;
}

void TextCache::Evict() {
    while (order_.size() > 1 && (bytes_ > maxBytes_ || order_.size() > maxEntries_)) {
        Entry& last = order_.back();
        entries_.erase(last.key);
        bytes_ -= last.bytes;
        order_.pop_back();
    }
}

void TextCache::Clear() {
    entries_.clear();
    order_.clear();
    bytes_ = 0;
}

} // namespace engine
