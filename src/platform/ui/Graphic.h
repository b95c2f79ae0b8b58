#pragma once
// Something a UI object draws: a colour, whether it catches the pointer, and the quads it adds
// to the frame's draw list. Selectables tint it through `stateTint` so a widget's own colour
// survives its pressed and disabled looks.
#include <vector>

#include "platform/core/UiDrawList.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiBehaviour.h"

namespace engine {

class UiSystem;

// What the walk knows about the object being drawn.
struct UiPaint {
    UiDrawList* list = nullptr;
    UiSystem* ui = nullptr;
    mat4 toWorld{1.0f};         // the object's local space to reference pixels
    Rect rect;                  // the object's rectangle in its local space
    float alpha = 1;            // product of the canvas groups above
    bool clip = false;
    Rect clipRect;              // reference pixels
    float rasterScale = 1;      // output pixels per reference pixel (text sharpness)

    // Adds a quad covering `local` (this object's space), transformed to reference pixels.
    // Quads wholly outside the clip are dropped. Returns the added quad or nullptr.
    UiQuad* AddQuad(const Rect& local, const vec4& color, const TexturePtr& texture = nullptr, vec2 uvMin = vec2(0.0f),
                    vec2 uvMax = vec2(1.0f)) const;
};

class Graphic : public UiBehaviour {
public:
    UiKind uiKind() const override { return UiKind::Graphic; }

    vec4 color{1.0f};
    bool raycastTarget = true;
    vec4 stateTint{1.0f};

    // Adds this frame's quads.
    virtual void Populate(const UiPaint& paint) = 0;
    // Whether a reference-pixel point inside the rectangle counts as a hit (round buttons,
    // fills narrow this).
    virtual bool HitTest(vec2 localPoint, const Rect& rect) const { return rect.Contains(localPoint); }

    vec4 DrawColor(float groupAlpha) const {
        vec4 c = color * stateTint;
        c.a *= groupAlpha;
        return c;
    }
};

} // namespace engine
