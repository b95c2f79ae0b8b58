/*
 * Presents a fatal crash as a decaying camera shake plus, for some kinds, a cracked-glass overlay.
 * Play sets the shake's strength and length and queues the crack; LateUpdate adds an offset to the
 * camera and Update takes that same offset off again. The overlay's picture is painted on the CPU
 * by CrackPainter and CrackTexture, then shown through the hero controller.
 */
#include "run/CrashPresentation.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Texture.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "run/HeroController.h"
#include "effects/GameUi.h"
#include "state/Modules.h"

using engine::vec2;
using engine::vec3;

namespace {

// Cracks as white lines with a dark rim, anti-aliased, on a clear picture.
class CrackPainter {
public:
    // dark_ is copied from alpha_, which works because alpha_ is declared first and so is
    // initialised first.
    explicit CrackPainter(int size) : n_(size), alpha_(static_cast<size_t>(size * size), 0.0f), dark_(alpha_) {}

    void Line(vec2 a, vec2 b, float width) {
        // Only pixels near the segment are visited. The rim reaches width / 2 + 1.8 from the line,
        // so a margin of width + 2 never cuts it off.
        vec2 lo = glm::min(a, b) - vec2(width + 2), hi = glm::max(a, b) + vec2(width + 2);
        int x0 = std::max(0, static_cast<int>(lo.x)), x1 = std::min(n_ - 1, static_cast<int>(hi.x));
        int y0 = std::max(0, static_cast<int>(lo.y)), y1 = std::min(n_ - 1, static_cast<int>(hi.y));
        vec2 ab = b - a;
        // The floor lets a line of zero length draw a dot instead of dividing by zero.
        float len2 = std::max(glm::dot(ab, ab), 1e-6f);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
                float d = glm::length(p - (a + ab * t));
                size_t i = static_cast<size_t>(y * n_ + x);
                alpha_[i] = std::max(alpha_[i], std::clamp(width * 0.5f + 0.5f - d, 0.0f, 1.0f));
                dark_[i] = std::max(dark_[i], std::clamp(width * 0.5f + 1.8f - d, 0.0f, 1.0f) * 0.45f);
            }
    }

    engine::TexturePtr Finish() const {
        auto t = std::make_shared<engine::Texture>();
        t->width = t->height = n_;
        t->rgba.resize(static_cast<size_t>(n_ * n_ * 4));
        for (size_t i = 0; i < alpha_.size(); ++i) {
            float a = alpha_[i], d = dark_[i];
            // The white line is laid over the black rim, and the colour is divided by the joint
            // opacity because alpha is stored separately. For a = 0.5 and d = 0.45, out is 0.725,
            // which gives grey 167 and alpha 166. Untouched pixels have out = 0, hence the guard
            // below.
            float out = a + d * (1 - a);
            uint8_t c = static_cast<uint8_t>(255.0f * (out > 0 ? a / out : 0) * 0.95f);
            t->rgba[i * 4 + 0] = t->rgba[i * 4 + 1] = t->rgba[i * 4 + 2] = c;
            t->rgba[i * 4 + 3] = static_cast<uint8_t>(255.0f * std::min(out, 1.0f) * 0.9f);
        }
        return t;
    }

private:
    int n_;
    std::vector<float> alpha_, dark_;
};

engine::TexturePtr CrackTexture() {
    const int size = 512;
    CrackPainter paint(size);
    // Its own fixed stream: the picture is the same every time and the game's draws are untouched.
    std::mt19937 rng(20240501u);
    // All draws come from one stream in order, so adding or removing one changes everything
    // painted after it.
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const vec2 hit(size * 0.56f, size * 0.42f);
    const int spokes = 13;
    std::vector<std::vector<vec2>> rays(spokes);
    for (int s = 0; s < spokes; ++s) {
        // Each spoke starts within the first 0.6 of its own slot of a thirteenth of a turn, so
        // neighbours begin at least 0.4 of a slot apart and stay in order there.
        float angle = (static_cast<float>(s) + 0.6f * u(rng)) / spokes * 6.2831853f;
        vec2 p = hit;
        rays[static_cast<size_t>(s)].push_back(p);
        float reach = size * (0.45f + 0.4f * u(rng));
        for (float gone = 0; gone < reach;) {
            float step = 18.0f + 22.0f * u(rng);
            angle += (u(rng) - 0.5f) * 0.35f;
            vec2 q = p + vec2(std::cos(angle), std::sin(angle)) * step;
            // The crack thins from 3.2 pixels at the hit towards 0.8 at its end; halfway along it
            // is 2.0.
            paint.Line(p, q, std::max(0.8f, 3.2f - gone / reach * 2.4f));
            // About one step in eight sprouts a side crack of three short pieces, leaving at 0.7
            // radians to either side. It is not recorded in rays, so the rings ignore it.
            if (u(rng) < 0.12f) {
                float b = angle + (u(rng) < 0.5f ? -0.7f : 0.7f);
                vec2 r = q;
                for (int k = 0; k < 3; ++k) {
                    vec2 next = r + vec2(std::cos(b), std::sin(b)) * (14.0f + 10.0f * u(rng));
                    paint.Line(r, next, 0.9f);
                    r = next;
                    b += (u(rng) - 0.5f) * 0.5f;
                }
            }
            p = q;
            gone += step;
            rays[static_cast<size_t>(s)].push_back(p);
        }
    }
    // Rings of short cracks joining neighbouring spokes near the hit.
    for (int ring = 1; ring <= 3; ++ring)
        for (int s = 0; s < spokes; ++s) {
            const auto& a = rays[static_cast<size_t>(s)];
            // The modulo joins the last spoke to the first and closes the ring.
            const auto& b = rays[static_cast<size_t>((s + 1) % spokes)];
            size_t i = static_cast<size_t>(ring);
            // Point 0 of each spoke is the hit itself, so ring 1 joins the ends of the first
            // steps. About a fifth of the joins are left out, which keeps the rings broken.
            if (i < a.size() && i < b.size() && u(rng) < 0.8f) paint.Line(a[i], b[i], 1.1f);
        }
    // The crushed spot itself.
    for (int k = 0; k < 40; ++k) {
        float ang = u(rng) * 6.2831853f, r = 4.0f + 14.0f * u(rng);
        paint.Line(hit, hit + vec2(std::cos(ang), std::sin(ang)) * r, 1.6f);
    }
    return paint.Finish();
}

} // namespace

engine::vec2 CrashPresentation::ShakeFor(TypeFalling kind) {
    switch (kind) {
    case TypeFalling::front: return {0.55f, 0.6f};
    case TypeFalling::back: return {0.4f, 0.5f};
    case TypeFalling::backScene: return {0.3f, 0.45f};
    default: return {0.15f, 0.35f};
    }
}

bool CrashPresentation::CracksGlass(TypeFalling kind) { return kind == TypeFalling::front || kind == TypeFalling::back; }

engine::GameObject* CrashPresentation::BuildCrackGlass(engine::World& w, engine::GameObject* parent) {
    // Painted on the first call only; later panels share the same sprite.
    static engine::SpritePtr sprite = engine::MakeSprite(CrackTexture(), "crackGlass");
    engine::GameObject* panel = GameUi::Fill("panelCrackGlass", parent);
    auto* image = panel->AddComponent<engine::Image>(sprite);
    // The overlay fills its parent, so it must let touches through to the controls beneath.
    image->raycastTarget = false;
    panel->SetActive(false);
    return panel;
}

void CrashPresentation::Play(TypeFalling kind) {
    vec2 s = ShakeFor(kind);
    amplitude_ = s.x;
    // A new crash restarts the shake at once. applied_ is left alone, because it still records an
    // offset that is on the camera.
    duration_ = shakeLeft_ = s.y;
    shakeTime_ = 0;
    if (kind == TypeFalling::backScene) Modules::PlayAudioClipFree(Modules::audioColliderDie, false);
    if (CracksGlass(kind))
        Invoke("CrackGlass", crackDelay, [] {
            // Checked when the delay ends, not when the crack is queued: if the game is not in the
            // over state by then, the glass stays whole.
            if (Modules::statusGame != StatusGame::over) return;
            if (HeroController* hero = Modules::mCurrentHeroController) hero->ShowPanelCrack();
        });
}

void CrashPresentation::Update() {
    // The follow starts from where it left the camera, never from a shaken place.
    if (applied_ != vec3(0.0f)) {
        transform()->SetPosition(transform()->position() - applied_);
        applied_ = vec3(0.0f);
    }
}

void CrashPresentation::LateUpdate() {
    if (shakeLeft_ <= 0) return;
    float dt = world().time().deltaTime;
    shakeTime_ += dt;
    shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
    float fade = duration_ > 0 ? shakeLeft_ / duration_ : 0;
    // Squaring makes the shake die away quickly: a front crash with 0.3 of its 0.6 seconds left
    // shakes at 0.55 * 0.25, about 0.14 units. On the last frame shakeLeft_ is clamped to 0, so
    // the final offset is zero and none is left behind.
    float a = amplitude_ * fade * fade;
    float t = shakeTime_;
    // A few shakes a second: well under half the frame rate, so at 60 frames a second the camera
    // rocks rather than jitters (faster waves alias into jumps of a unit a frame).
    applied_ = vec3(std::sin(t * 29.0f) + 0.5f * std::sin(t * 43.0f), std::sin(t * 34.0f + 1.3f) + 0.4f * std::sin(t * 47.0f), 0.0f) * a;
    transform()->SetPosition(transform()->position() + applied_);
}
