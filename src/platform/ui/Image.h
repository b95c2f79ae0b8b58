#pragma once
// A coloured rectangle or a sprite: drawn whole, nine-sliced (a rounded panel that stretches
// without stretching its corners) or partly filled (progress bars, cooldown rings).
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };

    Image() = default;
    explicit Image(SpritePtr s, vec4 c = vec4(1.0f)) {
        SetSprite(std::move(s));
        color = c;
    }
    Component* CloneInto(GameObject& copy) const override;

    SpritePtr sprite;          // none: a plain colour
    Type type = Type::Simple;
    bool preserveAspect = false;
    float borderScale = 1;     // scales a sliced sprite's border
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;      // 0..1, for Type::Filled
    bool fillClockwise = true;

    // A soft shadow drawn under the image: a nine-sliced shadow sprite over the rectangle grown
    // by `shadowSpread`, moved by `shadowOffset`.
    SpritePtr shadowSprite;
    float shadowSpread = 0;
    vec2 shadowOffset{0.0f, -4.0f};
    vec4 shadowColor{1.0f};
    void SetShadow(float cornerRadius, float spread = 12, vec2 offset = vec2(0.0f, -5.0f), float opacity = 1);

    // Sliced automatically when the sprite has a border.
    void SetSprite(SpritePtr s);
    // Sizes the rectangle to the sprite's natural size.
    void SetNativeSize();

    void Populate(const UiPaint& paint) override;

private:
    static void DrawSliced(const UiPaint& paint, const Rect& r, const Sprite& sprite, const vec4& color, float borderScale);
};

} // namespace engine
