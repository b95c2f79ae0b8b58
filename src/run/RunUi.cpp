/*
 * Assembles screen elements from two base shapes: Rect gives an object a fixed size at one anchor
 * point, and Fill stretches one over its parent. The panel, label, button and icon builders put an
 * image, text or press handling on a Rect, while Backdrop puts a plain image on a Fill.
 * FollowLanguage and Press work afterwards on objects that are already built.
 */
#include "run/RunUi.h"

#include "localisation/UITextObserver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

using engine::vec2;
using engine::vec4;

namespace RunUi {

engine::GameObject* Rect(engine::World& w, const std::string& name, engine::GameObject* parent, vec2 anchor, vec2 offset, vec2 size) {
    engine::GameObject* o = w.CreateObject(name, parent ? parent->transform() : nullptr);
    auto* rt = o->AddComponent<engine::RectTransform>();
    // Both anchors are the same point, so the rectangle keeps its size when the parent is resized
    // and just moves with that point.
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(offset);
    return o;
}

engine::GameObject* Fill(engine::World& w, const std::string& name, engine::GameObject* parent) {
    engine::GameObject* o = w.CreateObject(name, parent ? parent->transform() : nullptr);
    o->AddComponent<engine::RectTransform>()->Stretch();
    return o;
}

engine::GameObject* Panel(engine::World& w, const std::string& name, engine::GameObject* parent, vec2 anchor, vec2 offset, vec2 size,
                          vec4 color, float radius) {
    engine::GameObject* o = Rect(w, name, parent, anchor, offset, size);
    o->AddComponent<engine::Image>(engine::Sprites::RoundedRect(radius), color);
    return o;
}

engine::GameObject* Backdrop(engine::World& w, engine::GameObject* parent, vec4 color) {
    engine::GameObject* o = Fill(w, "Backdrop", parent);
    o->AddComponent<engine::Image>(engine::Sprites::White(), color);
    return o;
}

engine::GameObject* Label(engine::World& w, const std::string& name, engine::GameObject* parent, const std::string& text, float size,
                          vec2 anchor, vec2 offset, vec2 rectSize, vec4 color) {
    engine::GameObject* o = Rect(w, name, parent, anchor, offset, rectSize);
    auto* t = o->AddComponent<engine::Text>(text, size, engine::TextAnchor::MiddleCenter, color);
    // Text lets the pointer through, so a caption lying over a button does not take the press
    // meant for the button.
    t->raycastTarget = false;
    t->SetBold(true);
    // Light text floats over the moving scene and needs an outline; dark text sits on a card.
    if (color.r + color.g + color.b > 1.5f) t->SetOutline(2.0f, vec4(0.05f, 0.08f, 0.15f, 0.85f));
    return o;
}

engine::GameObject* Button(engine::World& w, const std::string& name, engine::GameObject* parent, const std::string& caption,
                           vec2 anchor, vec2 offset, vec2 size, vec4 color, std::function<void()> onClick) {
    engine::GameObject* o = Rect(w, name, parent, anchor, offset, size);
    // The gradient's top is a fifth brighter, capped at 1: kBlue's 0.95 would become 1.14 and
    // stays at 1. The product scales alpha as well, so the next line restores it.
    vec4 top = glm::min(color * 1.2f, vec4(1.0f));
    top.a = color.a;
    o->AddComponent<engine::Image>(engine::Sprites::RoundedGradient(18, top, color));
    auto* b = o->AddComponent<engine::Button>();
    if (onClick) b->onClick.AddListener(std::move(onClick));
    // The caption grows with the button: a height of 60 gives text of size 25.2.
    Label(w, "Text", o, caption, size.y * 0.42f, vec2(0.5f), vec2(0.0f), size);
    return o;
}

engine::GameObject* Icon(engine::World& w, const std::string& name, engine::GameObject* parent, const std::string& sprite, vec2 anchor,
                         vec2 offset, vec2 size, vec4 color) {
    engine::GameObject* o = Rect(w, name, parent, anchor, offset, size);
    auto picture = engine::Sprites::ByName(sprite);
    // A missing sprite is logged and the image is still added, so the layout keeps its place.
    if (!picture) LOGW("UI") << "no icon named \"" << sprite << "\"; " << name << " shows a plain square";
    auto* img = o->AddComponent<engine::Image>(picture, color);
    img->raycastTarget = false;
    return o;
}

engine::GameObject* FollowLanguage(engine::GameObject* label, const std::string& key) {
    label->AddComponent<UITextObserver>()->key = key;
    return label;
}

bool Press(engine::GameObject* button) {
    // A button under a hidden parent counts as hidden too, so one on a closed page cannot be
    // pressed.
    if (!button || !button->activeInHierarchy()) return false;
    auto* b = button->GetComponent<engine::Button>();
    if (!b) return false;
    b->Press();
    return true;
}

} // namespace RunUi
