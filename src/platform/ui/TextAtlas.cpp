/*
 * Packs copies of small label textures into a few large pages, laid out in rows called shelves.
 * Place returns a slot the texture already has, or else tries the existing pages, then a new page,
 * and last clears the page with the fewest live slots. The atlas owns the state and slots point to
 * it weakly; a slot's destructor reports back, so a page left empty can start over. Room within a
 * page is never reclaimed slot by slot, only by resetting the whole page.
 */
#include "platform/ui/TextAtlas.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace engine {

namespace {
constexpr int kGutter = 1;  // empty texels between slots, so filtering never reads a neighbour
}

// Kept apart from TextAtlas so a slot can outlive the atlas: its weak pointer then fails to lock
// and its destructor does nothing.
struct TextAtlasState {
    struct Shelf {
        int y, height, x;
    };
    struct Page {
        TexturePtr texture;
        std::vector<Shelf> shelves;
        int nextY = 0;
        // Slots on this page that are both valid and still held; the page is reset when this falls
        // to 0.
        int live = 0;
        // Weak, so the page keeps no slot alive but can still reach them all when it is cleared.
        std::vector<std::weak_ptr<TextAtlas::Slot>> slots;
    };
    int pageSize, maxPages;
    std::vector<Page> pages;
    std::unordered_map<const Texture*, std::weak_ptr<TextAtlas::Slot>> placed;

    void Reset(Page& p) {
        p.shelves.clear();
        p.nextY = 0;
        p.slots.clear();
    }
    // A place for w x h texels on page `p`, or false.
    bool Allocate(Page& p, int w, int h, int& x, int& y) {
        // A shelf is taken only if little height is wasted: for h = 30 it must be 30 to 42 high
        // (30 + 10 + 2). Failing that, a new shelf opens at nextY. A false return leaves the page
        // as it was.
        for (Shelf& s : p.shelves)
            if (s.height >= h && s.height <= h + h / 3 + 2 && s.x + w <= pageSize) {
                x = s.x;
                y = s.y;
                s.x += w;
                return true;
            }
        if (p.nextY + h > pageSize || w > pageSize) return false;
        p.shelves.push_back({p.nextY, h, w});
        x = 0;
        y = p.nextY;
        p.nextY += h;
        return true;
    }
};

TextAtlas::Slot::~Slot() {
    auto s = state.lock();
    // A slot invalidated by clearing has already left the count; lowering it again would take away
    // from newer slots on the page.
    if (!s || !valid || pageIndex >= static_cast<int>(s->pages.size())) return;
    TextAtlasState::Page& p = s->pages[static_cast<size_t>(pageIndex)];
    if (--p.live == 0) s->Reset(p);
}

TextAtlas::TextAtlas(int pageSize, int maxPages) : state_(std::make_shared<TextAtlasState>()) {
    state_->pageSize = pageSize;
    // At least one page, since Place picks a victim from the list and needs it not to be empty.
    state_->maxPages = std::max(1, maxPages);
}

TextAtlas::~TextAtlas() = default;

int TextAtlas::pageCount() const { return static_cast<int>(state_->pages.size()); }

int TextAtlas::liveSlots() const {
    int n = 0;
    for (const auto& p : state_->pages) n += p.live;
    return n;
}

TextAtlas::SlotPtr TextAtlas::Place(const TexturePtr& texture) {
    if (!texture || texture->width <= 0 || texture->height <= 0) return nullptr;
    TextAtlasState& s = *state_;
    if (auto it = s.placed.find(texture.get()); it != s.placed.end()) {
        if (SlotPtr slot = it->second.lock(); slot && slot->valid) return slot;
        s.placed.erase(it);
    }
    int w = texture->width + 2 * kGutter, h = texture->height + 2 * kGutter;
    // Paragraph-sized texts keep their own texture: they would crowd out many labels.
    if (w > s.pageSize || h > s.pageSize / 4) return nullptr;

    int page = -1, x = 0, y = 0;
    for (size_t i = 0; i < s.pages.size() && page < 0; ++i)
        if (s.Allocate(s.pages[i], w, h, x, y)) page = static_cast<int>(i);
    if (page < 0 && static_cast<int>(s.pages.size()) < s.maxPages) {
        TextAtlasState::Page p;
        p.texture = std::make_shared<Texture>();
        p.texture->width = p.texture->height = s.pageSize;
        p.texture->rgba.assign(static_cast<size_t>(s.pageSize) * s.pageSize * 4, 0);
        s.pages.push_back(std::move(p));
        page = static_cast<int>(s.pages.size()) - 1;
        s.Allocate(s.pages.back(), w, h, x, y);
    }
    if (page < 0) {
        // Full: clear the page that serves the fewest labels; they settle again later.
        auto victim = std::min_element(s.pages.begin(), s.pages.end(), [](const auto& a, const auto& b) { return a.live < b.live; });
        // Labels may still hold these slots, so they are marked rather than freed. This has to
        // come before Reset, which drops the list.
        for (auto& weak : victim->slots)
            if (SlotPtr slot = weak.lock()) slot->valid = false;
        victim->live = 0;
        s.Reset(*victim);
        page = static_cast<int>(victim - s.pages.begin());
        if (!s.Allocate(*victim, w, h, x, y)) return nullptr;
    }

    // Taken only now, because push_back above can move the pages in memory.
    TextAtlasState::Page& p = s.pages[static_cast<size_t>(page)];
    Texture& dst = *p.texture;
    // The label, and around it a gutter repeating its edge colours with no coverage, so
    // filtering at the label's edges blends towards its own colour, not a neighbour's.
    for (int row = 0; row < h; ++row) {
        // For a label 20 high, rows 0 and 21 are gutter and clamp to source rows 0 and 19.
        int sy = std::clamp(row - kGutter, 0, texture->height - 1);
        uint8_t* out = &dst.rgba[(static_cast<size_t>(y + row) * dst.width + x) * 4];
        const uint8_t* in = &texture->rgba[static_cast<size_t>(sy) * texture->width * 4];
        bool gutterRow = row < kGutter || row >= kGutter + texture->height;
        for (int col = 0; col < w; ++col) {
            int sx = std::clamp(col - kGutter, 0, texture->width - 1);
            std::memcpy(out + col * 4, in + sx * 4, 4);
            if (gutterRow || col < kGutter || col >= kGutter + texture->width) out[col * 4 + 3] = 0;
        }
    }
    dst.Touch();

    auto slot = std::make_shared<Slot>();
    slot->page = p.texture;
    slot->state = state_;
    slot->pageIndex = page;
    float size = static_cast<float>(s.pageSize);
    // The gutter is left out: a 100 x 20 label placed at (0, 0) on a 1024 page gets uvMin (1, 1) /
    // 1024 and uvMax (101, 21) / 1024.
    slot->uvMin = vec2(static_cast<float>(x + kGutter), static_cast<float>(y + kGutter)) / size;
    slot->uvMax = vec2(static_cast<float>(x + kGutter + texture->width), static_cast<float>(y + kGutter + texture->height)) / size;
    ++p.live;
    p.slots.push_back(slot);
    s.placed[texture.get()] = slot;
    if (s.placed.size() > 512)
        for (auto it = s.placed.begin(); it != s.placed.end();) it = it->second.expired() ? s.placed.erase(it) : std::next(it);
    return slot;
}

} // namespace engine
