/*
 * Paints the menu pictures in memory from signed distance functions and hands them out as shared
 * sprites. A public function looks up a cache key, and on the first request its callback paints a
 * Bitmap layer by layer, later layers over earlier ones. Atlas::Add then spreads the edge colours,
 * copies the pixels into a page and fills in the uv rectangle and the nine-slice border. Icons
 * paint in fractions of their side, while panels size their bitmap from the radius. The cache and
 * the atlas are function statics, so they last for the whole run and their sprites stay alive with
 * them.
 */
#include "platform/ui/Sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "platform/core/Log.h"

namespace engine::Sprites {
namespace {

constexpr float kPpu = 2;          // texture pixels per reference pixel
// Side of a page in texels. With the gutter on both sides the largest bitmap that fits is 1020
// texels.
constexpr int kAtlasSize = 1024;
constexpr int kGutter = 2;         // empty texels around each sprite, against filtering bleed

// Signed distances in texture pixels (negative inside).
float SdCircle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }
// `half` is the full half extent, corners included; r only rounds within it. With half (10, 10)
// and r 4, a point 12 right of the centre gives q = (6, -6) and 6 + 0 - 4 = 2 outside, and the
// centre gives 0 - 6 - 4 = -10.
float SdRoundBox(vec2 p, vec2 c, vec2 half, float r) {
    vec2 q = glm::abs(p - c) - half + vec2(r);
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
// A capsule: h picks the nearest point of the segment, clamped to its ends, and r is the half
// width. The ends must differ, because the squared length is a divisor.
float SdSegment(vec2 p, vec2 a, vec2 b, float r) {
    vec2 pa = p - a, ba = b - a;
    float h = Mathf::Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
    return glm::length(pa - ba * h) - r;
}
// Takes a closed outline in either winding, with at least one vertex and no two neighbours equal,
// since each edge's squared length is a divisor. Squared distances are compared and the root is
// taken once at the end.
float SdPolygon(vec2 p, const std::vector<vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        vec2 e = v[j] - v[i], w = p - v[i];
        vec2 b = w - e * Mathf::Clamp01(glm::dot(w, e) / glm::dot(e, e));
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        // Each edge that crosses the point's horizontal line on one side flips the sign, so an odd
        // number of crossings means inside. The half-open test on y keeps a vertex shared by two
        // edges from counting twice.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// With y down a positive angle turns the point clockwise on screen. Callers rotate the sample
// point and not the shape, so the shape itself appears turned the other way.
vec2 Rotate(vec2 p, vec2 c, float radians) {
    float cs = std::cos(radians), sn = std::sin(radians);
    vec2 d = p - c;
    return c + vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
}
// Splits 0xRRGGBB into channels from 0 to 1: 0xC77A00 gives about (0.78, 0.48, 0).
vec4 Hex(uint32_t rgb, float a = 1) {
    return vec4(((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a);
}

// A small straight-alpha drawing surface, y down like the texture.
struct Bitmap {
    int w, h;
    std::vector<vec4> px;
    // Starts fully transparent but white, so an unpainted texel has no dark colour to blend in.
    Bitmap(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height, vec4(1, 1, 1, 0)) {}

    // Paints the shape `sd` (distance in pixels at a pixel centre) with a colour per pixel.
    void Layer(const std::function<float(vec2)>& sd, const std::function<vec4(vec2)>& color) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Distances are taken at pixel centres, hence the half.
                vec2 p(x + 0.5f, y + 0.5f);
                // Antialiasing over one pixel: an edge through the pixel centre covers 0.5, half a
                // pixel inside covers 1 and half a pixel outside covers 0.
                float cover = Mathf::Clamp01(0.5f - sd(p));
                if (cover <= 0) continue;
                vec4 c = color(p);
                float sa = c.a * cover;
                vec4& d = px[static_cast<size_t>(y) * w + x];
                // Source-over blending with straight alpha. The colours are weighted by their
                // alphas and divided by the result again, so a half-covered white pixel on an
                // empty texel stays pure white with alpha 0.5.
                float oa = sa + d.a * (1 - sa);
                // Both layers are transparent here, and the division below would be by zero.
                if (oa <= 0) continue;
                vec3 rgb = (vec3(c) * sa + vec3(d) * d.a * (1 - sa)) / oa;
                d = vec4(rgb, oa);
            }
    }
    void Layer(const std::function<float(vec2)>& sd, vec4 color) {
        Layer(sd, [color](vec2) { return color; });
    }
    // Transparent texels take the colour of a covered neighbour, so filtering at the edges
    // blends towards the shape's own colour instead of white.
    void BleedEdges() {
        for (int pass = 0; pass < 3; ++pass) {
            // Reads from px and writes to a copy, so the result does not depend on the scan order.
            std::vector<vec4> next = px;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    vec4& d = next[static_cast<size_t>(y) * w + x];
                    if (d.a > 0) continue;
                    vec3 sum(0.0f);
                    float n = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            int nx = x + dx, ny = y + dy;
                            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                            const vec4& s = px[static_cast<size_t>(ny) * w + nx];
                            if (s.a > 0) {
                                sum += vec3(s);
                                n += 1;
                            }
                        }
                    // Only the colour changes; alpha stays 0, so the outline of the shape does not
                    // grow.
                    if (n > 0) d = vec4(sum / n, 0.0f);
                }
            px.swap(next);
        }
    }
};

// Packs bitmaps in rows from left to right. x_ and y_ are the corner of the next cell and rowH_ is
// the tallest cell of the current row. Earlier rows and pages are not revisited, so a gap left
// there stays empty. Sprites hold their page by shared pointer.
class Atlas {
public:
    // Copies the bitmap into a page and returns its sprite.
    SpritePtr Add(const std::string& name, Bitmap& bmp, vec4 borderPx) {
        // Must run before the copy, and it changes the caller's bitmap.
        bmp.BleedEdges();
        // The cell includes the gutter on both sides, so two neighbouring sprites are four texels
        // apart.
        int w = bmp.w + 2 * kGutter, h = bmp.h + 2 * kGutter;
        if (w > kAtlasSize || h > kAtlasSize) {
            LOGW("UI") << "sprite " << name << " is larger than an atlas page; drawn on its own";
            return Standalone(name, bmp, borderPx);
        }
        // Starts a new row below the tallest cell of the last one. A 68 pixel bitmap needs a 72
        // texel cell, so 14 fit in a row (1008) and the fifteenth would end at 1080.
        if (pages_.empty() || x_ + w > kAtlasSize) {
            x_ = 0;
            y_ += rowH_;
            rowH_ = 0;
        }
        // Tested after the row change, because moving down may be what runs out of the page.
        // NewPage also resets the cursor.
        if (pages_.empty() || y_ + h > kAtlasSize) NewPage();
        // Taken only after NewPage, whose push_back may move the vector's elements.
        TexturePtr& page = pages_.back();
        for (int y = 0; y < bmp.h; ++y)
            for (int x = 0; x < bmp.w; ++x) {
                const vec4& c = bmp.px[static_cast<size_t>(y) * bmp.w + x];
                uint8_t* d = &page->rgba[(static_cast<size_t>(y_ + kGutter + y) * kAtlasSize + x_ + kGutter + x) * 4];
                // The clamp keeps the rounded value within a byte: 0.5 becomes 128.
                for (int k = 0; k < 4; ++k) d[k] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(c[k]) * 255));
            }
        page->Touch();
        auto s = std::make_shared<Sprite>();
        s->name = name;
        s->texture = page;
        // The uv rectangle leaves the gutter out. The first 68 pixel bitmap on a page runs from
        // 2/1024 to 70/1024.
        s->uvMin = vec2(static_cast<float>(x_ + kGutter), static_cast<float>(y_ + kGutter)) / static_cast<float>(kAtlasSize);
        s->uvMax = vec2(static_cast<float>(x_ + kGutter + bmp.w), static_cast<float>(y_ + kGutter + bmp.h)) / static_cast<float>(kAtlasSize);
        s->pixelSize = vec2(static_cast<float>(bmp.w), static_cast<float>(bmp.h));
        s->border = borderPx;
        // Tells users of the sprite that its pixels are twice as dense, so 68 pixels show as 34
        // reference pixels.
        s->pixelsPerUnit = kPpu;
        x_ += w;
        rowH_ = std::max(rowH_, h);
        return s;
    }

private:
    void NewPage() {
        auto t = std::make_shared<Texture>();
        t->width = t->height = kAtlasSize;
        t->rgba.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize * 4, 0);
        // White with zero alpha, so a filter that reaches into the gutter does not darken a
        // sprite's edge.
        for (size_t i = 0; i < t->rgba.size(); i += 4) t->rgba[i] = t->rgba[i + 1] = t->rgba[i + 2] = 255;
        pages_.push_back(t);
        x_ = y_ = rowH_ = 0;
    }
    // Gives the bitmap a texture of its own exact size. The uv range stays at the default 0 to 1,
    // no gutter is added and the packing cursor does not move.
    SpritePtr Standalone(const std::string& name, const Bitmap& bmp, vec4 borderPx) {
        auto t = std::make_shared<Texture>();
        t->width = bmp.w;
        t->height = bmp.h;
        t->rgba.resize(static_cast<size_t>(bmp.w) * bmp.h * 4);
        for (size_t i = 0; i < bmp.px.size(); ++i)
            for (int k = 0; k < 4; ++k) t->rgba[i * 4 + k] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(bmp.px[i][k]) * 255));
        auto s = std::make_shared<Sprite>();
        s->name = name;
        s->texture = t;
        s->pixelSize = vec2(static_cast<float>(bmp.w), static_cast<float>(bmp.h));
        s->border = borderPx;
        s->pixelsPerUnit = kPpu;
        return s;
    }
    std::vector<TexturePtr> pages_;
    int x_ = 0, y_ = 0, rowH_ = 0;
};

Atlas& TheAtlas() {
    static Atlas atlas;
    return atlas;
}

std::map<std::string, SpritePtr>& Cache() {
    static std::map<std::string, SpritePtr> cache;
    return cache;
}

// Makes the sprite once under `key`.
SpritePtr Cached(const std::string& key, const std::function<SpritePtr()>& make) {
    // `make` runs only on a miss, so the key must hold every value that shapes the picture. Two
    // pictures under one key would both show the one made first.
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    SpritePtr s = make();
    // The cache keeps a reference, so the sprite outlives its users.
    cache[key] = s;
    return s;
}

// Values are written in thousandths, so radius 16 gives "rounded:16000". Values that round to the
// same thousandth share a sprite.
std::string Key(const char* base, std::initializer_list<float> values) {
    std::string k = base;
    for (float v : values) k += ":" + std::to_string(std::lround(v * 1000));
    return k;
}

constexpr int kIcon = 128;  // icon bitmaps, 64 reference pixels

// The name serves as both the cache key and the sprite's name, so it must be unique among the
// cached keys. `paint` receives the side in pixels and works in fractions of it. Icons have no
// border and therefore do not nine-slice.
SpritePtr Icon(const std::string& name, const std::function<void(Bitmap&, float)>& paint) {
    return Cached(name, [&] {
        Bitmap b(kIcon, kIcon);
        paint(b, static_cast<float>(kIcon));
        return TheAtlas().Add(name, b, vec4(0.0f));
    });
}

// Ten corners 36 degrees apart that alternate between the outer and inner radius. The start at -90
// degrees puts the first tip straight up, as y counts down.
std::vector<vec2> StarPoints(vec2 c, float outer, float inner) {
    std::vector<vec2> pts;
    for (int i = 0; i < 10; ++i) {
        float a = -Mathf::PI / 2 + i * Mathf::PI / 5;
        float r = i % 2 == 0 ? outer : inner;
        pts.emplace_back(c.x + std::cos(a) * r, c.y + std::sin(a) * r);
    }
    return pts;
}

// Turns fractions of the icon into pixels: 0.22 of 128 is 28.16.
std::vector<vec2> Scaled(std::initializer_list<vec2> pts, float s) {
    std::vector<vec2> out;
    for (vec2 p : pts) out.push_back(p * s);
    return out;
}

} // namespace

SpritePtr RoundedRect(float radius) {
    // Raised before the key is built, so radius 0 and radius 1 share one sprite.
    radius = std::max(radius, 1.0f);
    return Cached(Key("rounded", {radius}), [&] {
        float r = radius * kPpu;
        // Two corners plus four pixels: radius 16 gives r = 32 and a 68 pixel square. That leaves
        // a one pixel clear margin for the soft edge and two pixels to stretch.
        int size = static_cast<int>(std::ceil(r)) * 2 + 4;
        Bitmap b(size, size);
        vec2 c(size / 2.0f), half(size / 2.0f - 1);
        b.Layer([&](vec2 p) { return SdRoundBox(p, c, half, r); }, vec4(1.0f));
        // The corner and its margin, 33 for radius 16. The two borders take 66 of the 68 pixels,
        // so only the straight middle stretches.
        float border = std::ceil(r) + 1;
        return TheAtlas().Add("rounded", b, vec4(border));
    });
}

SpritePtr RoundedRectOutline(float radius, float thickness) {
    radius = std::max(radius, 1.0f);
    return Cached(Key("roundedOutline", {radius, thickness}), [&] {
        // The thickness never falls below one texture pixel, so the rim stays visible.
        float r = radius * kPpu, t = std::max(thickness, 0.5f) * kPpu;
        // A rim thicker than the radius needs the larger of the two, or the stretched middle would
        // cut into it.
        int size = static_cast<int>(std::ceil(std::max(r, t))) * 2 + 4;
        Bitmap b(size, size);
        vec2 c(size / 2.0f), half(size / 2.0f - 1);
        // Shifting by half the thickness and taking the absolute value leaves a band from the
        // outer edge to t inside it. With t = 6, distances 0 and -6 both give 0, and -3 gives -3.
        b.Layer([&](vec2 p) { return std::fabs(SdRoundBox(p, c, half, r) + t / 2) - t / 2; }, vec4(1.0f));
        float border = std::ceil(std::max(r, t)) + 1;
        return TheAtlas().Add("roundedOutline", b, vec4(border));
    });
}

SpritePtr RoundedGradient(float radius, vec4 top, vec4 bottom) {
    radius = std::max(radius, 1.0f);
    // Both colours go into the key, so each pair of colours takes its own place in the atlas.
    return Cached(Key("roundedGradient", {radius, top.r, top.g, top.b, top.a, bottom.r, bottom.g, bottom.b, bottom.a}), [&] {
        float r = radius * kPpu;
        // Tall enough that the stretched middle shows the gradient's middle.
        int w = static_cast<int>(std::ceil(r)) * 2 + 4;
        // At least 96 rows. Radius 16 has borders of 33 pixels, which leaves 30 rows of gradient
        // in the middle to stretch.
        int h = std::max(w, 96);
        Bitmap b(w, h);
        vec2 c(w / 2.0f, h / 2.0f), half(w / 2.0f - 1, h / 2.0f - 1);
        b.Layer([&](vec2 p) { return SdRoundBox(p, c, half, r); },
                [&](vec2 p) { return glm::mix(top, bottom, Mathf::Clamp01((p.y - 1) / (h - 2))); });
        // A thin light line along the top edge reads as a raised surface.
        b.Layer([&](vec2 p) { return std::max(std::fabs(SdRoundBox(p, c, half, r) + kPpu * 1.5f) - kPpu * 0.75f, p.y - r - 2); }, vec4(1, 1, 1, 0.35f));
        float border = std::ceil(r) + 1;
        return TheAtlas().Add("roundedGradient", b, vec4(border, border, border, border));
    });
}

SpritePtr Shadow(float radius, float spread) {
    return Cached(Key("shadow", {radius, spread}), [&] {
        float r = std::max(radius, 1.0f) * kPpu, s = std::max(spread, 1.0f) * kPpu;
        // Room for the corner and the blur on each side, plus eight pixels for margin and stretch:
        // radius 16 and spread 12 give 2 * 56 + 8 = 120.
        int size = static_cast<int>(std::ceil(r + s)) * 2 + 8;
        Bitmap b(size, size);
        vec2 c(size / 2.0f), half(size / 2.0f - s - 2);
        // A constant -1 covers every pixel fully, so the colour's alpha alone draws the blur.
        b.Layer([&](vec2 p) { return -1.0f; },
                [&](vec2 p) {
                    float d = SdRoundBox(p, c, half, r);
                    // Fades from 1 at the box's edge to 0 at distance s. Inside the box the
                    // distance is negative and clamps to full strength.
                    float k = 1 - Mathf::Clamp01(d / s);
                    // Squaring softens the tail: alpha is 0.5 at the edge, 0.125 halfway out and 0
                    // at the end.
                    return vec4(0, 0, 0, k * k * 0.5f);
                });
        float border = std::ceil(r + s) + 2;
        return TheAtlas().Add("shadow", b, vec4(border));
    });
}

SpritePtr Circle() {
    // The radius stops one pixel short of the side, so the soft edge is not cut off.
    return Icon("circle", [](Bitmap& b, float s) { b.Layer([&](vec2 p) { return SdCircle(p, vec2(s / 2), s / 2 - 1); }, vec4(1.0f)); });
}

SpritePtr Ring(float t) {
    return Cached(Key("ring", {t}), [&] {
        Bitmap b(kIcon, kIcon);
        // The thickness is a fraction of the radius, at most half of it: 0.12 gives 0.12 * 64 =
        // 7.68 pixels.
        float s = kIcon, w = std::clamp(t, 0.01f, 0.5f) * s / 2;
        // The band's centre line lies w / 2 inside the outer edge, so the ring keeps the outer
        // size of the circle at any thickness.
        b.Layer([&](vec2 p) { return std::fabs(SdCircle(p, vec2(s / 2), s / 2 - 1 - w / 2)) - w / 2; }, vec4(1.0f));
        return TheAtlas().Add("ring", b, vec4(0.0f));
    });
}

SpritePtr VerticalGradient(vec4 top, vec4 bottom) {
    return Cached(Key("gradient", {top.r, top.g, top.b, top.a, bottom.r, bottom.g, bottom.b, bottom.a}), [&] {
        Bitmap b(8, 128);
        // Row centres run from 0.5 to 127.5, so the first row is exactly `top` and the last
        // exactly `bottom`.
        b.Layer([](vec2) { return -1.0f; }, [&](vec2 p) { return glm::mix(top, bottom, Mathf::Clamp01((p.y - 0.5f) / 127.0f)); });
        auto s = TheAtlas().Add("gradient", b, vec4(0.0f));
        // Sample inside the outer texels only: stretched wide, the edges would blur into the gutter.
        auto inner = std::make_shared<Sprite>(*s);
        // Size of one texel in uv units, which holds for an atlas page and for a standalone
        // texture alike.
        vec2 texel = (s->uvMax - s->uvMin) / s->pixelSize;
        // Two texels are cut from the left and right, where the colour is constant anyway, but
        // only half a texel at top and bottom, so sampling starts and ends at the centres of the
        // end rows and keeps the whole gradient.
        inner->uvMin += texel * vec2(2, 0.5f);
        inner->uvMax -= texel * vec2(2, 0.5f);
        return SpritePtr(inner);
    });
}

SpritePtr White() {
    return Cached("white", [] {
        Bitmap b(8, 8);
        b.Layer([](vec2) { return -1.0f; }, vec4(1.0f));
        auto s = TheAtlas().Add("white", b, vec4(0.0f));
        // Works on a copy, with pixelSize left at the full 8 by 8.
        auto inner = std::make_shared<Sprite>(*s);
        vec2 texel = (s->uvMax - s->uvMin) / s->pixelSize;
        // Leaves the inner 4 by 4 texels, so filtering meets only white however far the square is
        // stretched.
        inner->uvMin += texel * 2.0f;
        inner->uvMax -= texel * 2.0f;
        return SpritePtr(inner);
    });
}

SpritePtr Coin() {
    return Icon("coin", [](Bitmap& b, float s) {
        vec2 c(s / 2);
        // The dark disc goes first and shows as a rim around the smaller face, which sits slightly
        // higher and so leaves more rim at the bottom.
        b.Layer([&](vec2 p) { return SdCircle(p, c, 0.47f * s); }, Hex(0xC77A00));
        b.Layer([&](vec2 p) { return SdCircle(p, c + vec2(0, -0.015f * s), 0.42f * s); },
                [&](vec2 p) { return glm::mix(Hex(0xFFE36B), Hex(0xF4AE00), Mathf::Clamp01(p.y / s)); });
        // A ring around the star: the absolute distance to the circle minus half the line width,
        // about 4.6 pixels wide in all.
        b.Layer([&](vec2 p) { return std::fabs(SdCircle(p, c, 0.32f * s)) - 0.018f * s; }, Hex(0xE09A00, 0.9f));
        auto star = StarPoints(c + vec2(0, 0.01f * s), 0.2f * s, 0.09f * s);
        // Subtracting from a distance grows the shape and rounds its tips.
        b.Layer([&](vec2 p) { return SdPolygon(p, star) - 0.01f * s; }, Hex(0xE89C00));
        // Adding to the sample point moves the shape the other way, so this pale star sits about
        // 1.5 pixels up and to the left.
        b.Layer([&](vec2 p) { return SdPolygon(p + vec2(0.012f * s), star) - 0.005f * s; }, Hex(0xFFF2B0, 0.55f));
        b.Layer([&](vec2 p) {
            vec2 q = (p - vec2(0.34f, 0.28f) * s) / vec2(0.12f, 0.06f);
            q = Rotate(q, vec2(0.0f), -0.6f);
            return (glm::length(q) - 1) * 0.06f * s;
        }, vec4(1, 1, 1, 0.55f));
    });
}

SpritePtr Diamond() {
    return Icon("diamond", [](Bitmap& b, float s) {
        // The corners go around the outline in order, as SdPolygon needs.
        auto outline = Scaled({{0.22f, 0.24f}, {0.78f, 0.24f}, {0.95f, 0.42f}, {0.5f, 0.9f}, {0.05f, 0.42f}}, s);
        // The same outline grown by about 4.5 pixels makes the dark rim that the next layers leave
        // showing.
        b.Layer([&](vec2 p) { return SdPolygon(p, outline) - 0.035f * s; }, Hex(0x0B5FA5));
        b.Layer([&](vec2 p) { return SdPolygon(p, outline); }, Hex(0x3EC6FF));
        // The upper band, then three lower facets that meet at the bottom tip. Neighbours share
        // their corners exactly, and the full outline painted before shows through the soft seams
        // instead of a gap.
        b.Layer([&](vec2 p) { return SdPolygon(p, Scaled({{0.22f, 0.24f}, {0.78f, 0.24f}, {0.95f, 0.42f}, {0.05f, 0.42f}}, s)); }, Hex(0x9BE8FF));
        b.Layer([&](vec2 p) { return SdPolygon(p, Scaled({{0.05f, 0.42f}, {0.32f, 0.42f}, {0.5f, 0.9f}}, s)); }, Hex(0x5AD3FF));
        b.Layer([&](vec2 p) { return SdPolygon(p, Scaled({{0.32f, 0.42f}, {0.68f, 0.42f}, {0.5f, 0.9f}}, s)); }, Hex(0x23A8F2));
        b.Layer([&](vec2 p) { return SdPolygon(p, Scaled({{0.68f, 0.42f}, {0.95f, 0.42f}, {0.5f, 0.9f}}, s)); }, Hex(0x1387D8));
        b.Layer([&](vec2 p) { return SdPolygon(p, Scaled({{0.36f, 0.24f}, {0.64f, 0.24f}, {0.5f, 0.42f}}, s)); }, Hex(0xD6F7FF));
        b.Layer([&](vec2 p) { return SdSegment(p, vec2(0.27f, 0.33f) * s, vec2(0.36f, 0.29f) * s, 0.018f * s); }, vec4(1, 1, 1, 0.8f));
    });
}

SpritePtr Star() {
    return Icon("star", [](Bitmap& b, float s) {
        auto pts = StarPoints(vec2(0.5f, 0.54f) * s, 0.46f * s, 0.21f * s);
        // One outline serves twice: grown by 0.02 of the side for the dark rim and shrunk by the
        // same amount for the face, which leaves a rim about five pixels wide.
        b.Layer([&](vec2 p) { return SdPolygon(p, pts) - 0.02f * s; }, Hex(0xD97800));
        b.Layer([&](vec2 p) { return SdPolygon(p, pts) + 0.02f * s; },
                [&](vec2 p) { return glm::mix(Hex(0xFFEF7A), Hex(0xFFB800), Mathf::Clamp01(p.y / s)); });
        auto shine = StarPoints(vec2(0.5f, 0.54f) * s, 0.3f * s, 0.13f * s);
        // The maximum of two distances is their intersection, so only the upper half of the
        // smaller star is lightened.
        b.Layer([&](vec2 p) { return std::max(SdPolygon(p, shine), p.y - 0.5f * s); }, vec4(1, 1, 1, 0.35f));
    });
}

SpritePtr Gear() {
    return Icon("gear", [](Bitmap& b, float s) {
        vec2 c(s / 2);
        b.Layer([&](vec2 p) {
            float d = SdCircle(p, c, 0.31f * s);
            for (int i = 0; i < 8; ++i) {
                // Turning the sample point by 45 degrees at a time lets one tooth at the top stand
                // for all eight.
                vec2 q = Rotate(p, c, i * Mathf::PI / 4);
                // The tooth reaches from 0.27 to 0.45 of the side from the centre. Its foot
                // overlaps the disc of 0.31, so no gap shows between them.
                d = std::min(d, SdRoundBox(q, c + vec2(0, -0.36f * s), vec2(0.075f, 0.09f) * s, 0.025f * s));
            }
            // The maximum with a negated distance cuts the shape out, here the hole in the middle.
            return std::max(d, -SdCircle(p, c, 0.13f * s));
        }, vec4(1.0f));
    });
}

SpritePtr Pause() {
    return Icon("pause", [](Bitmap& b, float s) {
        b.Layer([&](vec2 p) {
            // The minimum of two distances is their union.
            return std::min(SdRoundBox(p, vec2(0.35f, 0.5f) * s, vec2(0.1f, 0.32f) * s, 0.05f * s),
                            SdRoundBox(p, vec2(0.65f, 0.5f) * s, vec2(0.1f, 0.32f) * s, 0.05f * s));
        }, vec4(1.0f));
    });
}

SpritePtr Play() {
    return Icon("play", [](Bitmap& b, float s) {
        auto tri = Scaled({{0.32f, 0.22f}, {0.8f, 0.5f}, {0.32f, 0.78f}}, s);
        // Growing the triangle by 6.4 pixels rounds its corners, so the picture is larger than the
        // points suggest.
        b.Layer([&](vec2 p) { return SdPolygon(p, tri) - 0.05f * s; }, vec4(1.0f));
    });
}

SpritePtr Lock() {
    return Icon("lock", [](Bitmap& b, float s) {
        b.Layer([&](vec2 p) {
            vec2 c = vec2(0.5f, 0.4f) * s;
            float arc = std::fabs(SdCircle(p, c, 0.19f * s)) - 0.055f * s;
            // Keeps the upper part of the shackle's ring. The cut at 0.5 lies below the body's top
            // edge at 0.44, so the ends vanish into the body.
            arc = std::max(arc, p.y - 0.5f * s);
            float body = SdRoundBox(p, vec2(0.5f, 0.66f) * s, vec2(0.3f, 0.22f) * s, 0.07f * s);
            // A round hole joined to a slot below it.
            float hole = std::min(SdCircle(p, vec2(0.5f, 0.62f) * s, 0.055f * s),
                                  SdRoundBox(p, vec2(0.5f, 0.71f) * s, vec2(0.025f, 0.07f) * s, 0.02f * s));
            // The hole is taken from the body before the shackle joins, so the shackle is not cut.
            return std::min(arc, std::max(body, -hole));
        }, vec4(1.0f));
    });
}

SpritePtr Check() {
    return Icon("check", [](Bitmap& b, float s) {
        b.Layer([&](vec2 p) {
            // Both strokes share the point (0.42, 0.74), and the round ends make a smooth corner
            // there.
            return std::min(SdSegment(p, vec2(0.2f, 0.52f) * s, vec2(0.42f, 0.74f) * s, 0.075f * s),
                            SdSegment(p, vec2(0.42f, 0.74f) * s, vec2(0.82f, 0.28f) * s, 0.075f * s));
        }, vec4(1.0f));
    });
}

SpritePtr Close() {
    return Icon("close", [](Bitmap& b, float s) {
        b.Layer([&](vec2 p) {
            // Both diagonals of the same square, joined.
            return std::min(SdSegment(p, vec2(0.26f) * s, vec2(0.74f) * s, 0.075f * s),
                            SdSegment(p, vec2(0.74f, 0.26f) * s, vec2(0.26f, 0.74f) * s, 0.075f * s));
        }, vec4(1.0f));
    });
}

SpritePtr ArrowRight() {
    return Icon("arrowRight", [](Bitmap& b, float s) {
        b.Layer([&](vec2 p) {
            // Two strokes that meet at the tip. ArrowLeft mirrors these points with x replaced by
            // 1 - x, so change both together.
            return std::min(SdSegment(p, vec2(0.38f, 0.2f) * s, vec2(0.68f, 0.5f) * s, 0.085f * s),
                            SdSegment(p, vec2(0.68f, 0.5f) * s, vec2(0.38f, 0.8f) * s, 0.085f * s));
        }, vec4(1.0f));
    });
}

SpritePtr ArrowLeft() {
    return Icon("arrowLeft", [](Bitmap& b, float s) {
        // The points of ArrowRight mirrored: 0.38 becomes 0.62 and 0.68 becomes 0.32.
        b.Layer([&](vec2 p) {
            return std::min(SdSegment(p, vec2(0.62f, 0.2f) * s, vec2(0.32f, 0.5f) * s, 0.085f * s),
                            SdSegment(p, vec2(0.32f, 0.5f) * s, vec2(0.62f, 0.8f) * s, 0.085f * s));
        }, vec4(1.0f));
    });
}

SpritePtr Home() {
    return Icon("home", [](Bitmap& b, float s) {
        auto roof = Scaled({{0.5f, 0.16f}, {0.9f, 0.5f}, {0.1f, 0.5f}}, s);
        b.Layer([&](vec2 p) {
            // The walls begin at 0.46, above the roof's lower edge at 0.5, so the two overlap
            // without a seam.
            float house = std::min(SdPolygon(p, roof) - 0.03f * s, SdRoundBox(p, vec2(0.5f, 0.66f) * s, vec2(0.27f, 0.2f) * s, 0.04f * s));
            // The door reaches down to 0.88, past the walls' lower edge at 0.86, so it is open at
            // the bottom.
            float door = SdRoundBox(p, vec2(0.5f, 0.76f) * s, vec2(0.08f, 0.12f) * s, 0.03f * s);
            return std::max(house, -door);
        }, vec4(1.0f));
    });
}

SpritePtr Music() {
    return Icon("music", [](Bitmap& b, float s) {
        auto beam = Scaled({{0.36f, 0.2f}, {0.8f, 0.12f}, {0.8f, 0.24f}, {0.36f, 0.32f}}, s);
        b.Layer([&](vec2 p) {
            auto head = [&](vec2 c) {
                // The sample point turns clockwise, so the note head leans up to the right by
                // about 23 degrees.
                vec2 q = Rotate(p, c, 0.4f);
                // An ellipse measured in units of its radii and scaled back by the smaller one.
                // This is an approximate distance, close enough near the outline for a soft edge.
                return (glm::length((q - c) / (vec2(0.13f, 0.095f) * s)) - 1) * 0.095f * s;
            };
            float d = std::min(head(vec2(0.27f, 0.76f) * s), head(vec2(0.71f, 0.68f) * s));
            // Each stem ends at the height of its head's centre and starts under the beam, so the
            // parts join.
            d = std::min(d, SdRoundBox(p, vec2(0.37f, 0.48f) * s, vec2(0.03f, 0.28f) * s, 0.01f * s));
            d = std::min(d, SdRoundBox(p, vec2(0.81f, 0.4f) * s, vec2(0.03f, 0.28f) * s, 0.01f * s));
            return std::min(d, SdPolygon(p, beam));
        }, vec4(1.0f));
    });
}

SpritePtr ByName(const std::string& name) {
    // Holds functions and not sprites, so building the table paints nothing and an icon is made
    // when first asked for. The keys repeat the names used above, and a new icon needs an entry
    // here to be found.
    static const std::map<std::string, SpritePtr (*)()> table = {
        {"coin", Coin},   {"diamond", Diamond}, {"star", Star},         {"gear", Gear},           {"pause", Pause},
        {"play", Play},   {"lock", Lock},       {"check", Check},       {"close", Close},         {"arrowRight", ArrowRight},
        {"arrowLeft", ArrowLeft}, {"home", Home}, {"music", Music},     {"circle", Circle},       {"white", White},
    };
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second();
}

} // namespace engine::Sprites
