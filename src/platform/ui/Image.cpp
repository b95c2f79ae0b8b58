/*
 * Draws a sprite or plain colour as one quad, a partly filled quad or up to nine cells. Populate
 * works in a fixed order: shadow first, then the sliced path, which returns early, then the aspect
 * fit, then the fill or the plain quad. DrawSliced serves the shadow, sliced images and bordered
 * bars alike.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/UiClone.h"

namespace engine {

void Image::SetSprite(SpritePtr s) {
    sprite = std::move(s);
    // Only Simple is promoted, so a progress bar set to Filled stays Filled when its sprite
    // changes.
    if (sprite && sprite->HasBorder() && type == Type::Simple) type = Type::Sliced;
}

void Image::SetNativeSize() {
    if (sprite) rectTransform()->SetSize(sprite->NativeSize());
}

void Image::SetShadow(float cornerRadius, float spread, vec2 offset, float opacity) {
    shadowSprite = Sprites::Shadow(cornerRadius, spread);
    shadowSpread = spread;
    shadowOffset = offset;
    shadowColor = vec4(1, 1, 1, opacity);
}

void Image::DrawSliced(const UiPaint& paint, const Rect& r, const Sprite& sprite, const vec4& c, float borderScale) {
    TexturePtr tex = sprite.texture;
    vec2 uv0 = sprite.uvMin, uv1 = sprite.uvMax;
    float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 1.0f;
    // A border of 32 texels at 2 pixels per unit and scale 1 is 16 reference pixels wide.
    vec4 b = sprite.border / ppu * borderScale;  // l, b, r, t in reference pixels
    // A rectangle smaller than its borders shrinks them evenly instead of folding over.
    float fx = (b.x + b.z) > r.width() ? r.width() / (b.x + b.z) : 1.0f;
    // With 16 + 16 of border in a height of 20 the factor is 0.625: each border becomes 10 and the
    // middle row vanishes.
    float fy = (b.y + b.w) > r.height() ? r.height() / (b.y + b.w) : 1.0f;
    b.x *= fx; b.z *= fx; b.y *= fy; b.w *= fy;
    float xs[4] = {r.min.x, r.min.x + b.x, r.max.x - b.z, r.max.x};
    float ys[4] = {r.min.y, r.min.y + b.y, r.max.y - b.w, r.max.y};
    vec2 px = glm::max(sprite.pixelSize, vec2(1.0f));
    // Texture cuts use the unshrunk border, so a squeezed corner still shows its whole artwork. A
    // border of 32 in a 128 texel sprite cuts at 0.25 and 0.75.
    float us[4] = {0, sprite.border.x / px.x, 1 - sprite.border.z / px.x, 1};
    float vs[4] = {0, sprite.border.y / px.y, 1 - sprite.border.w / px.y, 1};
    for (int iy = 0; iy < 3; ++iy) {
        for (int ix = 0; ix < 3; ++ix) {
            if (xs[ix + 1] - xs[ix] <= 0.01f || ys[iy + 1] - ys[iy] <= 0.01f) continue;
            Rect cell{{xs[ix], ys[iy]}, {xs[ix + 1], ys[iy + 1]}};
            // v runs top to bottom in the texture, y bottom to top on screen.
            vec2 cu0(Mathf::LerpUnclamped(uv0.x, uv1.x, us[ix]), Mathf::LerpUnclamped(uv1.y, uv0.y, vs[iy + 1]));
            // With uvs 0 to 1 and a cut at 0.25, the bottom row (iy 0) takes v from 0.75 to 1.
            vec2 cu1(Mathf::LerpUnclamped(uv0.x, uv1.x, us[ix + 1]), Mathf::LerpUnclamped(uv1.y, uv0.y, vs[iy]));
            paint.AddQuad(cell, c, tex, cu0, cu1);
        }
    }
}

void Image::Populate(const UiPaint& paint) {
    vec4 c = DrawColor(paint.alpha);
    if (c.a <= 0.001f) return;
    TexturePtr tex = sprite ? sprite->texture : nullptr;
    vec2 uv0 = sprite ? sprite->uvMin : vec2(0.0f), uv1 = sprite ? sprite->uvMax : vec2(1.0f);
    Rect r = paint.rect;

    if (shadowSprite && shadowSprite->HasBorder()) {
        vec4 sc = shadowColor;
        // The shadow fades with the image and its canvas groups.
        sc.a *= c.a;
        // A rectangle from (0, 0) to (100, 50) with spread 12 and offset (0, -5) gives a shadow
        // from (-12, -17) to (112, 57).
        Rect sr{r.min - vec2(shadowSpread) + shadowOffset, r.max + vec2(shadowSpread) + shadowOffset};
        DrawSliced(paint, sr, *shadowSprite, sc, 1.0f);
    }
    if (type == Type::Sliced && sprite && sprite->HasBorder()) {
        DrawSliced(paint, r, *sprite, c, borderScale);
        return;
    }

    if (preserveAspect && sprite && sprite->pixelSize.x > 0 && sprite->pixelSize.y > 0) {
        float aspect = sprite->pixelSize.x / sprite->pixelSize.y;
        vec2 s = r.size();
        // A square sprite in a 200 by 100 rectangle is too narrow for it, so the width drops to
        // 100 and the result stays centred.
        if (s.x / std::max(s.y, 0.001f) > aspect) s.x = s.y * aspect;
        else s.y = s.x / aspect;
        r = Rect::FromCenter(r.center(), s);
    }
    if (type == Type::Filled) {
        float amount = Mathf::Clamp01(fillAmount);
        if (amount <= 0) return;
        if (sprite && sprite->HasBorder() && (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical)) {
            // A rounded bar grows as a shorter rounded bar rather than being cut square.
            Rect part = paint.rect;
            // The left edge stays put: width 200 at amount 0.25 draws a bar 50 wide.
            if (fillMethod == FillMethod::Horizontal) part.max.x = part.min.x + part.width() * amount;
            else part.max.y = part.min.y + part.height() * amount;
            DrawSliced(paint, part, *sprite, c, borderScale);
            return;
        }
        // AddQuad returns null for a clipped or transparent quad, so the fill is set only on one
        // that was added.
        if (UiQuad* q = paint.AddQuad(r, c, tex, uv0, uv1)) {
            q->fill = fillMethod;
            q->fillAmount = amount;
            q->fillClockwise = fillClockwise;
        }
        return;
    }
    paint.AddQuad(r, c, tex, uv0, uv1);
}

Component* Image::CloneInto(GameObject& copy) const { return CloneAs(*this, copy); }

} // namespace engine
