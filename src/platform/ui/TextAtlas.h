#pragma once
// Shared pages for labels that have stopped changing. Every label first draws its own small
// texture; once its text has stayed the same for a while, its pixels are copied into a page
// here, so all settled labels of a screen draw from one texture and batch into few draws
// (each separate texture costs the GPU back end a draw). Labels showing the same texture share
// one slot. A slot is freed when no label holds it; a page whose slots are all free starts
// over. When every page is full, the page with the fewest live slots is cleared and its labels
// go back to their own textures until they settle again.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Mathf.h"
#include "platform/core/Texture.h"

namespace engine {

class TextAtlas {
public:
    struct Slot {
        TexturePtr page;
        vec2 uvMin{0.0f}, uvMax{0.0f};
        bool valid = true;  // false once its page was cleared to make room
        ~Slot();

    private:
        friend class TextAtlas;
        std::weak_ptr<struct TextAtlasState> state;
        int pageIndex = 0;
    };
    using SlotPtr = std::shared_ptr<Slot>;

    explicit TextAtlas(int pageSize = 1024, int maxPages = 4);
    ~TextAtlas();

    // The atlas copy of a label's texture, or nullptr when it is too large for a page.
    SlotPtr Place(const TexturePtr& texture);
    int pageCount() const;
    int liveSlots() const;

private:
    std::shared_ptr<struct TextAtlasState> state_;
};

} // namespace engine
