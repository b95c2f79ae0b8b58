/*
 * Draws small white textures whose shape lies only in the alpha channel, leaving the colour to
 * whatever tints them. Each public function hands Make a formula, which is sampled once per pixel.
 * The result is built on the first call and kept, so all callers share one texture and a change to
 * it shows everywhere.
 */
#include "platform/anim/ParticleTextures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "platform/core/Mathf.h"

namespace engine::ParticleTextures {
namespace {

constexpr int kSize = 64;

// Fills a square texture from an alpha function of the point in -1..1 coordinates.
TexturePtr Make(const std::function<float(float, float)>& alpha) {
    auto t = std::make_shared<Texture>();
    t->width = t->height = kSize;
    t->rgba.resize(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Samples pixel centres, so the range runs from -0.984 to 0.984 and the pattern stays
            // symmetrical.
            float u = (x + 0.5f) / kSize * 2 - 1;
            float v = (y + 0.5f) / kSize * 2 - 1;
            // Formulas may overshoot; the bright centre of Sparkle relies on this clamp.
            float a = Mathf::Clamp01(alpha(u, v));
            uint8_t* p = &t->rgba[(y * kSize + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    return t;
}

} // namespace

TexturePtr SoftDot() {
    static TexturePtr t = Make([](float u, float v) {
        float a = std::max(0.0f, 1 - std::sqrt(u * u + v * v));
        // Smoothstep: the falloff is flat at the centre and at the rim, so no edge shows.
        return a * a * (3 - 2 * a);
    });
    return t;
}

TexturePtr Sparkle() {
    static TexturePtr t = Make([](float u, float v) {
        float r = std::sqrt(u * u + v * v);
        float core = std::exp(-r * r * 18);
        float arms = std::exp(-std::fabs(u) * 22) * (1 - std::fabs(v)) + std::exp(-std::fabs(v) * 22) * (1 - std::fabs(u));
        return core + arms * 0.9f;
    });
    return t;
}

TexturePtr Streak() {
    static TexturePtr t = Make([](float u, float v) {
        float across = std::exp(-u * u * 12);
        float along = 1 - std::fabs(v);
        return across * std::sqrt(std::max(along, 0.0f));
    });
    return t;
}

TexturePtr Ring() {
    static TexturePtr t = Make([](float u, float v) {
        float r = std::sqrt(u * u + v * v);
        return std::exp(-std::pow((r - 0.8f) * 9, 2.0f));
    });
    return t;
}

TexturePtr Square() {
    static TexturePtr t = Make([](float u, float v) {
        float d = std::max(std::fabs(u), std::fabs(v));
        // Solid up to 0.87 and gone at 0.92, a soft border under two pixels wide.
        return (0.92f - d) * 20;
    });
    return t;
}

} // namespace engine::ParticleTextures
