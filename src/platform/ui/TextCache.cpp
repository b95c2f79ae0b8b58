#include "platform/ui/TextCache.h"

#include <cstring>

namespace engine {

std::string TextCache::MakeKey(const TextRasterizer& r, std::string_view text, const TextStyle& s) {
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
    std::string key(sizeof(Packed), '\0');
    std::memcpy(key.data(), &p, sizeof(Packed));
    key.append(s.language);
    key.push_back('\0');
    key.append(text);
    return key;
}

RenderedTextPtr TextCache::Get(TextRasterizer& rasterizer, std::string_view text, const TextStyle& style) {
    std::string key = MakeKey(rasterizer, text, style);
    if (auto it = entries_.find(key); it != entries_.end()) {
        order_.splice(order_.begin(), order_, it->second);
        return it->second->value;
    }
    auto value = std::make_shared<const RenderedText>(rasterizer.Render(text, style));
    ++renders_;
    size_t bytes = value->texture ? value->texture->rgba.size() : 0;
    order_.push_front(Entry{std::move(key), value, bytes});
    entries_.emplace(order_.front().key, order_.begin());
    bytes_ += bytes;
    Evict();
    return value;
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
