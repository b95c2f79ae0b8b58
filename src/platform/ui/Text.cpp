/*
 * Draws a label as one textured quad from a picture of the rasterized text. Setters only mark the
 * label dirty; Populate compares the current inputs with those of the last build, calls Rebuild
 * when they differ, and then places, trims and tints the quad. MakeStyle serves both measuring and
 * rendering, so the two agree on size and wrapping. A picture that stays the same for some
 * Populate calls moves from its own texture into a shared atlas page.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextAtlas.h"
#include "platform/ui/TextCache.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiClone.h"

namespace engine {
namespace {

std::string& DefaultLanguageStorage() {
    static std::string code = "EN";
    return code;
}
// Counts changes of the default language. Each label compares it with the value of its last build.
uint64_t gLanguageGeneration = 1;

// Column and Row need the anchors declared row by row from the top, three in each: value 5 is
// column 2 and row 1, the right of the middle row.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }

// Reports whether the value changed, so setting the same value again does not cause a rebuild.
template <typename T> bool Assign(T& field, const T& value) {
    if (field == value) return false;
    field = value;
    return true;
}

} // namespace

Text::Text() { raycastTarget = false; }

Text::Text(std::string text, float fontSize, TextAnchor alignment, vec4 c) : text_(std::move(text)), fontSize_(fontSize), alignment_(alignment) {
    raycastTarget = false;
    color = c;
    // Set here as well as in SetText, because the constructor fills text_ directly.
    hasSpans_ = text_.find("<color") != std::string::npos;
}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    hasSpans_ = text_.find("<color") != std::string::npos;
    dirty_ = true;
}

void Text::SetFontSize(float size) { dirty_ |= Assign(fontSize_, std::max(size, 1.0f)); }
void Text::SetAlignment(TextAnchor a) { dirty_ |= Assign(alignment_, a); }
void Text::SetWrap(bool on) { dirty_ |= Assign(wrap_, on); }
void Text::SetBold(bool on) { dirty_ |= Assign(bold_, on); }
void Text::SetLineSpacing(float s) { dirty_ |= Assign(lineSpacing_, s); }
void Text::SetLanguage(std::string code) { dirty_ |= Assign(language_, code); }

void Text::SetBestFit(bool on, float minSize) {
    bestFit_ = on;
    minSize_ = std::max(1.0f, minSize);
    dirty_ = true;
}

void Text::SetOutline(float width, vec4 c) {
    outlineWidth_ = std::max(width, 0.0f);
    outlineColor_ = c;
    dirty_ = true;
}

void Text::SetShadow(bool on, vec2 offset, vec4 c) {
    shadow_ = on;
    shadowOffset_ = offset;
    shadowColor_ = c;
    dirty_ = true;
}

void Text::SetDefaultLanguage(std::string code) {
    if (code == DefaultLanguageStorage()) return;
    DefaultLanguageStorage() = std::move(code);
    // Labels are not visited here; each one rebuilds at its next Populate.
    ++gLanguageGeneration;
}

const std::string& Text::DefaultLanguage() { return DefaultLanguageStorage(); }

TextStyle Text::MakeStyle(float size, float scale, float rectWidth) const {
    TextStyle s;
    s.language = language_.empty() ? DefaultLanguage() : language_;
    // Rounded to half pixels, so close sizes share a style: 17.3 at scale 1.5 is 25.95 and becomes
    // 26.
    s.pixelSize = std::round(size * scale * 2) / 2;
    s.bold = bold_;
    // Plain text is drawn white and tinted when drawn; colour spans need the real colour baked.
    s.color = hasSpans_ ? vec4(vec3(color), 1.0f) : vec4(1.0f);
    s.align = Column(alignment_) == 0 ? TextAlign::Left : Column(alignment_) == 1 ? TextAlign::Center : TextAlign::Right;
    // Zero stands for no wrapping.
    s.wrapWidth = wrap_ ? std::max(0.0f, std::floor(rectWidth * scale)) : 0.0f;
    s.lineSpacing = lineSpacing_;
    s.outlineWidth = outlineWidth_ * scale;
    s.outlineColor = outlineColor_;
    if (shadow_) {
        // Baked into the label's pixels: one quad to blend instead of two.
        s.shadowOffset = shadowOffset_ * scale;
        s.shadowColor = shadowColor_;
    }
    return s;
}

void Text::Rebuild(const UiPaint& paint) {
    TextRasterizer& raster = paint.ui->rasterizer();
    float scale = paint.rasterScale;
    vec2 rectSize = paint.rect.size();
    float size = fontSize_;
    if (bestFit_ && !text_.empty()) {
        auto fits = [&](float s) {
            // Measured in raster pixels and divided back to the rect's units. The half unit of
            // slack below absorbs rounding.
            vec2 m = raster.Measure(text_, MakeStyle(s, scale, rectSize.x)) / scale;
            return m.x <= rectSize.x + 0.5f && m.y <= rectSize.y + 0.5f;
        };
        if (!fits(size)) {
            // Whole sizes between the floor and the wanted size, largest that fits.
            int lo = static_cast<int>(std::floor(minSize_)), hi = static_cast<int>(std::floor(size));
            // Binary search in which hi + 1 and above are ruled out. The middle rounds up, or lo =
            // mid could repeat forever. From 10 to 20 with 14 the largest fit, it tries 15, 12, 13
            // and 14. If nothing fits, the floor size is used unmeasured.
            while (lo < hi) {
                int mid = (lo + hi + 1) / 2;
                if (fits(static_cast<float>(mid))) lo = mid;
                else hi = mid - 1;
            }
            size = static_cast<float>(lo);
        }
    }
    shownSize_ = size;
    RenderedTextPtr next = paint.ui->textCache().Get(raster, text_, MakeStyle(size, scale, rectSize.x));
    // A different picture makes the old atlas slot stale and restarts the settling count. The same
    // picture keeps its slot.
    if (next != rendered_) {
        slot_.reset();
        settledFrames_ = 0;
    }
    rendered_ = std::move(next);
    dirty_ = false;
    // These record what the picture was built from, for the comparison in Populate.
    lastScale_ = scale;
    lastRectSize_ = rectSize;
    lastBakedRgb_ = vec3(color);
    lastLanguageGeneration_ = gLanguageGeneration;
}

void Text::Populate(const UiPaint& paint) {
    vec2 rectSize = paint.rect.size();
    // Width matters to wrapping and best fit, height only to best fit.
    bool layoutChanged = (wrap_ || bestFit_) && (std::fabs(rectSize.x - lastRectSize_.x) > 0.01f ||
                                                 (bestFit_ && std::fabs(rectSize.y - lastRectSize_.y) > 0.01f));
    if (dirty_ || layoutChanged || paint.rasterScale != lastScale_ || lastLanguageGeneration_ != gLanguageGeneration ||
        (hasSpans_ && vec3(color) != lastBakedRgb_))
        Rebuild(paint);
    if (!rendered_ || !rendered_->texture) return;
    // An invalid slot is dropped, and as the count is still high enough, the next step asks for a
    // new one in the same call.
    if (slot_ && !slot_->valid) slot_.reset();
    // Text that keeps changing never reaches the count, so it does not fill the atlas with
    // short-lived pictures.
    if (!slot_ && ++settledFrames_ >= kSettleFrames) {
        slot_ = paint.ui->textAtlas().Place(rendered_->texture);
        if (!slot_) settledFrames_ = -1000000;  // too large for the pages: keep its own texture
    }
    const TexturePtr& tex = slot_ ? slot_->page : rendered_->texture;
    vec2 uv0 = slot_ ? slot_->uvMin : vec2(0.0f), uv1 = slot_ ? slot_->uvMax : vec2(1.0f);

    float scale = paint.rasterScale > 0 ? paint.rasterScale : 1.0f;
    vec2 size = rendered_->size / scale;
    const Rect& r = paint.rect;
    vec2 at;
    int col = Column(alignment_), row = Row(alignment_);
    at.x = col == 0 ? r.min.x : col == 1 ? r.center().x - size.x / 2 : r.max.x - size.x;
    // y counts up, so the top row aligns to the rect's maximum.
    at.y = row == 0 ? r.max.y - size.y : row == 1 ? r.center().y - size.y / 2 : r.min.y;
    const mat4& m = paint.toWorld;
    if (std::fabs(m[0][1]) < 1e-5f && std::fabs(m[1][0]) < 1e-5f && std::fabs(m[0][0] - 1) < 1e-5f && std::fabs(m[1][1] - 1) < 1e-5f) {
        // Unscaled, unrotated labels land on whole output pixels so glyphs stay crisp.
        vec2 world = vec2(m * vec4(at, 0, 1));
        // At scale 2 a world position of 10.3 becomes 20.6, rounds to 21 and gives 10.5, so the
        // label moves by 0.2. The shift can be added in local space because the matrix only
        // translates here.
        vec2 snapped = glm::round(world * scale) / scale;
        at += snapped - world;
    }
    Rect quad{at, at + size};
    if (rendered_->inkMax.x > rendered_->inkMin.x) {
        // Only the inked part: rows count down from the texture's top, y counts up.
        vec2 tex = rendered_->size;
        // With a texture 40 high, ink from 10 to 30 and scale 2, the quad covers 5 to 15 above
        // at.y, and the uv range shrinks to match, from 0.25 to 0.75.
        vec2 lo = rendered_->inkMin, hi = rendered_->inkMax;
        quad = Rect{vec2(at.x + lo.x / scale, at.y + (tex.y - hi.y) / scale), vec2(at.x + hi.x / scale, at.y + (tex.y - lo.y) / scale)};
        vec2 u0 = uv0, u1 = uv1;
        uv0 = u0 + (u1 - u0) * (lo / tex);
        uv1 = u0 + (u1 - u0) * (hi / tex);
    }
    // Span colours are already in the pixels, so only the label's alpha applies; plain text is
    // white and takes the full colour.
    vec4 tint = hasSpans_ ? vec4(1, 1, 1, color.a) * stateTint : color * stateTint;
    tint.a *= paint.alpha;
    paint.AddQuad(quad, tint, tex, uv0, uv1);
}

TexturePtr Text::shownTexture() const {
    // The slot may have become invalid since the last Populate, so it is checked again and the
    // label's own texture is the fallback.
    if (slot_ && slot_->valid) return slot_->page;
    return rendered_ ? rendered_->texture : nullptr;
}

// Measures at the set font size without best fit. With wrapping on, the result depends on the
// rect's current width, so the width must be settled first.
vec2 Text::PreferredSize() {
    UiSystem& ui = UiSystem::Of(world());
    float scale = ui.rasterScale();
    float width = wrap_ ? rectTransform()->rect().width() : 0.0f;
    return ui.rasterizer().Measure(text_, MakeStyle(fontSize_, scale, width)) / scale;
}

Component* Text::CloneInto(GameObject& copy) const { return CloneAs(*this, copy); }

} // namespace engine
