// Draws the pictures lanedash-server ships: the promoted-game picture in both orientations
// and the three exit-page game pictures. Plain shapes on a gradient, the same bytes on every
// run, so the build can make them and nothing is downloaded or hand-drawn.
//   gen_server_pictures OUT_DIR
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Rgb { float r, g, b; };

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// A road of three lanes running to the horizon under a sun, the game's own picture, in the
// colours given; `badge` shapes tell the exit-page games apart (0 circle, 1 diamond, 2 square).
bool Draw(const std::string& path, int w, int h, Rgb top, Rgb bottom, Rgb accent, int badge) {
    std::vector<std::uint8_t> px(static_cast<size_t>(w) * h * 4);
    const float horizon = h * 0.45f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Rgb c = Mix(top, bottom, static_cast<float>(y) / h);
            const float fx = (x - w * 0.5f) / (w * 0.5f);
            if (y > horizon) {
                // The road widens towards the viewer; lane lines split it in three.
                const float depth = (y - horizon) / (h - horizon);
                const float half = 0.08f + 0.85f * depth;
                if (std::fabs(fx) < half) {
                    c = Mix({0.32f, 0.32f, 0.36f}, {0.2f, 0.2f, 0.24f}, depth);
                    const float lane = fx / half;
                    if (std::fabs(std::fabs(lane) - 1.0f / 3.0f) < 0.02f) c = {0.95f, 0.95f, 0.9f};
                }
            }
            const float sx = x - w * 0.5f, sy = y - horizon * 0.6f;
            const float r = std::min(w, h) * 0.16f;
            bool inBadge = false;
            switch (badge) {
                case 0: inBadge = sx * sx + sy * sy < r * r; break;
                case 1: inBadge = std::fabs(sx) + std::fabs(sy) < r * 1.2f; break;
                default: inBadge = std::fabs(sx) < r * 0.9f && std::fabs(sy) < r * 0.9f; break;
            }
            if (inBadge) c = accent;
            std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(std::lround(c.r * 255));
            p[1] = static_cast<std::uint8_t>(std::lround(c.g * 255));
            p[2] = static_cast<std::uint8_t>(std::lround(c.b * 255));
            p[3] = 255;
        }
    }
    if (!stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) {
        std::fprintf(stderr, "gen_server_pictures: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_server_pictures OUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const Rgb sky{0.35f, 0.7f, 0.95f}, dusk{0.98f, 0.6f, 0.35f}, night{0.1f, 0.12f, 0.3f};
    const Rgb grass{0.3f, 0.65f, 0.3f}, sand{0.9f, 0.8f, 0.55f}, snow{0.9f, 0.94f, 0.98f};
    bool ok = true;
    // The menu advert's sizes: 338 x 600 for portrait screens, 600 x 372 for landscape.
    ok &= Draw(dir + "/promo_portrait.png", 338, 600, sky, grass, {1.0f, 0.85f, 0.2f}, 0);
    ok &= Draw(dir + "/promo_landscape.png", 600, 372, sky, grass, {1.0f, 0.85f, 0.2f}, 0);
    ok &= Draw(dir + "/exit_game1.png", 256, 256, dusk, sand, {0.95f, 0.3f, 0.3f}, 0);
    ok &= Draw(dir + "/exit_game2.png", 256, 256, night, snow, {0.4f, 0.9f, 0.95f}, 1);
    ok &= Draw(dir + "/exit_game3.png", 256, 256, sky, sand, {0.55f, 0.35f, 0.9f}, 2);
    return ok ? 0 : 1;
}
