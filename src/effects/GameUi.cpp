/*
 * Builds styled widgets on top of the engine's UI factory and offers small helpers to read, change
 * and press them afterwards. The builders start from Rect or Fill, which hand the parent's
 * transform to the factory, then add images, text or a button component; the two button builders
 * use Label for their captions. Set, Get and FollowLanguage look for a text on the object or below
 * it, which is why they accept a button as well as a label. Nothing is cached here: the best score
 * is read from Modules and translations come from LanguageHandler on each call.
 */
#include "effects/GameUi.h"

#include <cmath>
#include <cstdio>

#include "localisation/LanguageHandler.h"
#include "localisation/UITextObserver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "state/Modules.h"

using engine::vec2;
using engine::vec4;

namespace GameUi {

namespace {
// Light text floats over the moving scene and needs an outline; dark text sits on a card.
constexpr float kOutlineWidth = 2.0f;
const vec4 kOutline{0.05f, 0.08f, 0.15f, 0.85f};
constexpr float kButtonRadius = 18;
// A caption fills this share of its button's height.
constexpr float kCaptionShare = 0.42f;
// The accent ring around a second button's light face.
constexpr float kSecondaryRing = 4;

// Lets a builder be called without a parent: null becomes a null transform instead of being
// dereferenced.
engine::Transform* Under(engine::GameObject* parent) { return parent ? parent->transform() : nullptr; }
} // namespace

engine::GameObject* Rect(const std::string& name, engine::GameObject* parent, vec2 anchor, vec2 offset, vec2 size) {
    // The factory takes the anchor last, while this function takes it before the offset. All three
    // are vec2, so the compiler would not notice a swap.
    return engine::Ui::CreateRect(name, Under(parent), offset, size, anchor);
}

engine::GameObject* Fill(const std::string& name, engine::GameObject* parent) {
    return engine::Ui::CreateStretched(name, Under(parent));
}

engine::GameObject* Panel(const std::string& name, engine::GameObject* parent, vec2 anchor, vec2 offset, vec2 size,
                          vec4 color, float radius) {
    engine::GameObject* o = Rect(name, parent, anchor, offset, size);
    o->AddComponent<engine::Image>(engine::Sprites::RoundedRect(radius), color);
    return o;
}

// Its image keeps the toolkit's default raycastTarget, unlike the ones in Icon and Label, because
// a backdrop has to catch the pointer.
engine::GameObject* Backdrop(engine::GameObject* parent, vec4 color) {
    engine::GameObject* o = Fill("Backdrop", parent);
    o->AddComponent<engine::Image>(engine::Sprites::White(), color);
    return o;
}

engine::GameObject* Label(const std::string& name, engine::GameObject* parent, const std::string& text, float size,
                          vec2 anchor, vec2 offset, vec2 rectSize, vec4 color) {
    engine::GameObject* o = Rect(name, parent, anchor, offset, rectSize);
    auto* t = o->AddComponent<engine::Text>(text, size, engine::TextAnchor::MiddleCenter, color);
    t->raycastTarget = false;
    t->SetBold(true);
    // Brightness is the plain sum of the channels, alpha ignored. White gives 3.0 and is outlined;
    // kCardText gives 0.15 + 0.18 + 0.28 = 0.61 and is not.
    if (color.r + color.g + color.b > 1.5f) t->SetOutline(kOutlineWidth, kOutline);
    return o;
}

engine::GameObject* Button(const std::string& name, engine::GameObject* parent, const std::string& caption,
                           vec2 anchor, vec2 offset, vec2 size, vec4 color, std::function<void()> onClick) {
    engine::GameObject* o = Rect(name, parent, anchor, offset, size);
    // The top of the gradient is 20% brighter, capped at 1: kOrange (1, 0.6, 0.15) becomes (1,
    // 0.72, 0.18). The multiplication scales alpha too, so the next line restores it.
    vec4 top = glm::min(color * 1.2f, vec4(1.0f));
    top.a = color.a;
    o->AddComponent<engine::Image>(engine::Sprites::RoundedGradient(kButtonRadius, top, color));
    auto* b = o->AddComponent<engine::Button>();
    // An empty std::function throws when called, so it is never added as a listener.
    if (onClick) b->onClick.AddListener(std::move(onClick));
    // A button 60 high gets a caption of 60 * 0.42 = 25.2. The label ignores the pointer, so
    // presses land on the button's own image.
    Label("Text", o, caption, size.y * kCaptionShare, vec2(0.5f), vec2(0.0f), size);
    return o;
}

engine::GameObject* SecondaryButton(const std::string& name, engine::GameObject* parent, const std::string& caption,
                                    vec2 anchor, vec2 offset, vec2 size, vec4 accent, std::function<void()> onClick) {
    engine::GameObject* o = Rect(name, parent, anchor, offset, size);
    o->AddComponent<engine::Image>(engine::Sprites::RoundedRect(kButtonRadius), accent);
    // The face is smaller by twice the ring: 200 x 60 leaves 192 x 52, with 4 of the accent
    // showing on each side. Its corner radius drops by the same 4, to 14, so the ring keeps its
    // width around the corners.
    engine::GameObject* face = Rect("Face", o, vec2(0.5f), vec2(0.0f), size - vec2(2 * kSecondaryRing));
    face->AddComponent<engine::Image>(engine::Sprites::RoundedGradient(kButtonRadius - kSecondaryRing, vec4(1.0f), vec4(0.93f, 0.94f, 0.97f, 1)))
        ->raycastTarget = false;
    auto* b = o->AddComponent<engine::Button>();
    if (onClick) b->onClick.AddListener(std::move(onClick));
    // Darkening also keeps Label from outlining the caption on the light face: kBlue's ink sums to
    // about 1.13, below the 1.5 limit.
    vec4 ink(accent.r * 0.7f, accent.g * 0.7f, accent.b * 0.7f, 1.0f);
    Label("Text", o, caption, size.y * kCaptionShare, vec2(0.5f), vec2(0.0f), size, ink);
    return o;
}

engine::GameObject* Icon(const std::string& name, engine::GameObject* parent, const std::string& sprite, vec2 anchor,
                         vec2 offset, vec2 size, vec4 color) {
    engine::GameObject* o = Rect(name, parent, anchor, offset, size);
    auto picture = engine::Sprites::ByName(sprite);
    // Only warns and carries on, so the caller still gets an object to keep.
    if (!picture) LOGW("UI") << "no icon named \"" << sprite << "\"; " << name << " shows a plain square";
    auto* img = o->AddComponent<engine::Image>(picture, color);
    img->raycastTarget = false;
    return o;
}

engine::GameObject* FollowLanguage(engine::GameObject* label, const std::string& key) {
    // A button carries its caption on a child text: the observer goes where the text is.
    engine::GameObject* holder = label;
    if (!label->GetComponent<engine::Text>())
        if (auto* caption = label->GetComponentInChildren<engine::Text>(true)) holder = caption->gameObject();
    // The observer may end up on a child, but the function returns the object it was given.
    holder->AddComponent<UITextObserver>()->key = key;
    return label;
}

// True means the button was pressed, not that a listener was there to react. A button under a
// hidden ancestor counts as hidden too.
bool Press(engine::GameObject* button) {
    if (!button || !button->activeInHierarchy()) return false;
    auto* b = button->GetComponent<engine::Button>();
    if (!b) return false;
    b->Press();
    return true;
}

void Set(engine::GameObject* label, const std::string& text) {
    if (!label) return;
    // Text that has not changed skips SetText, so callers may call this repeatedly with the same
    // value.
    if (auto* t = label->GetComponentInChildren<engine::Text>(true))
        if (t->text() != text) t->SetText(text);
}

std::string Get(const engine::GameObject* label) {
    if (!label) return {};
    if (auto* t = label->GetComponentInChildren<engine::Text>(true)) return t->text();
    return {};
}

void Show(engine::GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}

std::string Localised(const std::string& key) {
    if (key.empty()) return key;
    std::string t = LanguageHandler::GetCurrentLanguageText(key);
    return t.empty() ? key : t;
}

long long ShownScore(float score) {
    // Infinity and NaN must be stopped here, since converting them to an integer is undefined.
    if (!std::isfinite(score) || score <= 0) return 0;
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return static_cast<long long>(std::nearbyint(static_cast<double>(score)));
}

std::string ScoreText(float score) {
    char buf[32];
    // 1234.6 becomes "0001235". Seven is a minimum width, so longer scores print in full, and 32
    // bytes hold any long long.
    std::snprintf(buf, sizeof buf, "%07lld", ShownScore(score));
    return buf;
}

std::string BestText() {
    // Written as a negated "greater than", so a best equal to the starting value gives "", and so
    // does NaN.
    if (!(Modules::totalScore > Modules::firstTotalScore)) return {};
    return std::to_string(ShownScore(Modules::totalScore));
}

} // namespace GameUi
