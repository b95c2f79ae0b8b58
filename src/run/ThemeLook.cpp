/*
 * Turns palettes read from a JSON file into the scenery of the run. Load builds seven looks, six
 * themes and the bonus road, and Get caches them per content folder. Track, DressSide and
 * Decoration then add boxes, strips and other shapes to the mesh kits the caller passes, taking
 * most colours from the palette and choosing props by style. Water and some lamps go to kits of
 * their own, so that they can be drawn with a different material. The materials and the lamp mesh
 * are made once and shared by all callers.
 */
#include "run/ThemeLook.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <random>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Paths.h"
#include "run/MeshKit.h"
#include "run/SegmentLibrary.h"
#include "run/TuningFile.h"

using engine::MeshPtr;
using engine::vec3;
using engine::vec4;
using MeshColours::C;
using MeshColours::Shade;

namespace {

// Distance between lane centres, which puts the three lanes at x -5, 0 and 5.
constexpr float kLane = 5.0f;
constexpr float kWallX = 7.9f;     // inner face of the side walls' look
constexpr float kGroundFar = 70.0f;

// Random numbers from a fixed seed, so a rebuilt segment gets the same props. The draws form one
// sequence: adding or removing one changes every prop placed after it.
class Rng {
public:
    explicit Rng(uint32_t seed) : e_(seed) {}
    float Range(float a, float b) { return std::uniform_real_distribution<float>(a, b)(e_); }
    // The upper bound of the distribution is inclusive, hence n - 1: Pick(4) gives 0 to 3. n must
    // be at least 1.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(e_); }
    bool Chance(float p) { return Range(0, 1) < p; }

private:
    std::mt19937 e_;
};

// Which props each theme builds, by theme and then the bonus road: code, not palette.
constexpr PropStyle kStyles[7] = {PropStyle::Exhibition, PropStyle::Canal, PropStyle::Beach, PropStyle::Village,
                                  PropStyle::City,       PropStyle::Snow,  PropStyle::Bonus};
constexpr const char* kBonusName = "BonusRoad";

// Every colour slot of a palette and its name in the file; lists give their length.
struct Slot {
    const char* name;
    vec4 ThemePalette::*single;
    vec4* (*list)(ThemePalette&);
    size_t count;
};
// Each row sets either the member pointer or the list function, never both; ReadPalette tells them
// apart by whether single is null. The count must not exceed the length of the array the function
// returns. A colour added to the palette needs a row here to be read from the file.
const Slot kSlots[] = {
    {"sky", &ThemePalette::sky, nullptr, 0},
    {"fog", &ThemePalette::fog, nullptr, 0},
    {"ground", &ThemePalette::ground, nullptr, 0},
    {"groundAlt", &ThemePalette::groundAlt, nullptr, 0},
    {"bed", &ThemePalette::bed, nullptr, 0},
    {"sleeper", &ThemePalette::sleeper, nullptr, 0},
    {"rail", &ThemePalette::rail, nullptr, 0},
    {"wall", &ThemePalette::wall, nullptr, 0},
    {"building", nullptr, [](ThemePalette& p) { return p.building; }, 4},
    {"roof", nullptr, [](ThemePalette& p) { return p.roof; }, 2},
    {"foliage", &ThemePalette::foliage, nullptr, 0},
    {"trunk", &ThemePalette::trunk, nullptr, 0},
    {"accent", nullptr, [](ThemePalette& p) { return p.accent; }, 4},
    {"water", &ThemePalette::water, nullptr, 0},
    {"train", nullptr, [](ThemePalette& p) { return p.train; }, 3},
};

void ReadPalette(TuningFile& file, const std::string& block, ThemePalette& p) {
    for (const Slot& s : kSlots) {
        std::string key = block + "." + s.name;
        if (s.single) file.Colour(key, p.*s.single);
        else file.Colours(key, s.list(p), s.count);
    }
}

} // namespace

// Index 0 to 5 is the theme of that number, and index 6 is the bonus road, stored with theme -1.
std::array<ThemeLook, 7> ThemeLook::Load(const std::string& path) {
    std::array<ThemeLook, 7> looks;
    TuningFile file(path);
    for (int i = 0; i < 7; ++i) {
        ThemeLook& l = looks[static_cast<size_t>(i)];
        l.theme = i < 6 ? i : -1;
        l.style = kStyles[i];
        std::string name = i < 6 ? ThemeName(i) : kBonusName;
        // The order matters: the common block goes in first and the theme's own block over it, so
        // a theme only needs to list the colours in which it differs.
        ReadPalette(file, "common", l.palette);
        ReadPalette(file, name, l.palette);
        // Without a file every slot would count as unset, so the checks below are skipped and the
        // look is kept with what it has.
        if (!file.loaded()) continue;
        if (!file.Has(name)) {
            file.Warn("", "no palette for " + name + "; it shows the common colours and plain greys");
            continue;
        }
        // Gathers the slots that neither block sets, so that a theme gets one warning with the
        // full list rather than one for each colour.
        std::string unset;
        for (const Slot& s : kSlots)
            if (!file.Has(name + "." + s.name) && !file.Has(std::string("common.") + s.name)) unset += (unset.empty() ? "" : ", ") + std::string(s.name);
        if (!unset.empty()) file.Warn(name, name + " sets no " + unset + ", nor does common; they stay plain grey");
    }
    // Has to follow the loop: before that, the blocks of the later themes have not been read yet.
    file.ReportUnread();
    return looks;
}

// Loads a folder's file on the first request and answers later ones from the cache, so edits to
// the file do not show until the program restarts. Entries are never removed or replaced, and a
// map does not move its elements, so the returned reference stays valid after the lock is
// released.
const ThemeLook& ThemeLook::Get(const std::string& contentDir, int theme) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<std::array<ThemeLook, 7>>> cache;
    std::lock_guard lock(mutex);
    // Resolved before the lookup, so an empty name and the default folder spelled out share one
    // entry.
    const std::string dir = contentDir.empty() ? engine::Paths::DefaultContentDir() : contentDir;
    auto& slot = cache[dir];
    if (!slot) slot = std::make_unique<std::array<ThemeLook, 7>>(Load(dir + "/themes.json"));
    // Any theme outside 0 to 5, such as the -1 of the bonus road, gets the look at index 6.
    return (*slot)[theme >= 0 && theme < 6 ? static_cast<size_t>(theme) : 6];
}

// Every call returns the same material, as with the other material getters here, so changing it on
// one object changes it on all that use it.
engine::MaterialPtr ThemeLook::SolidMaterial() {
    static engine::MaterialPtr m = engine::MakeMaterial(vec4(1.0f), "TrackSolid");
    return m;
}

engine::MaterialPtr ThemeLook::WaterMaterial() {
    static engine::MaterialPtr m = [] {
        auto w = engine::MakeMaterial(vec4(1.0f, 1.0f, 1.0f, 0.85f), "TrackWater");
        // The alpha of 0.85 is paired with this flag, which marks the material as see-through.
        w->transparent = true;
        return w;
    }();
    return m;
}

engine::MaterialPtr ThemeLook::GlowMaterial() {
    static engine::MaterialPtr m = [] {
        auto g = engine::MakeMaterial(vec4(1.0f), "TrackGlow");
        g->unlit = true;
        return g;
    }();
    return m;
}

engine::MaterialPtr ThemeLook::CoinMaterial() {
    static engine::MaterialPtr m = [] {
        auto c = engine::MakeMaterial(vec4(1.0f, 0.82f, 0.18f, 1.0f), "Coin");
        c->emission = vec3(0.35f, 0.25f, 0.0f);
        return c;
    }();
    return m;
}

namespace {
// Unlit, so the fence lights keep their full colour whatever the scene's lighting.
engine::MaterialPtr Lamp(vec4 c, const char* name) {
    auto m = engine::MakeMaterial(c, name);
    m->unlit = true;
    return m;
}
} // namespace

engine::MaterialPtr ThemeLook::LightRed() {
    static engine::MaterialPtr m = Lamp(C(1.0f, 0.15f, 0.1f), "FenceLightRed");
    return m;
}
engine::MaterialPtr ThemeLook::LightGreen() {
    static engine::MaterialPtr m = Lamp(C(0.15f, 1.0f, 0.3f), "FenceLightGreen");
    return m;
}
engine::MaterialPtr ThemeLook::LightYellow() {
    static engine::MaterialPtr m = Lamp(C(1.0f, 0.85f, 0.1f), "FenceLightYellow");
    return m;
}

// The flat layers sit at slightly different heights so that they do not flicker through each
// other: ground at -0.05, its stripes at -0.04, gravel at -0.02 and lane beds at 0. A new layer
// needs a height of its own.
void ThemeLook::Track(MeshKit& kit, float length) const {
    const ThemePalette& p = palette;
    // The ground beside the track, in two tones so the eye reads the speed.
    for (int side : {-1, 1}) {
        float x0 = side * (kWallX + 0.3f), x1 = side * kGroundFar;
        // On the left side x0 is -8.2 and x1 is -70, so min and max are needed to pass the lower
        // edge first on both sides.
        kit.Strip(std::min(x0, x1), std::max(x0, x1), 0, length, -0.05f, p.ground, 6.0f);
    }
    // Gravel between and under the lanes, darker beds under each lane.
    kit.Strip(-kWallX, kWallX, 0, length, -0.02f, Shade(p.bed, 1.15f), 6.0f);
    for (int lane = -1; lane <= 1; ++lane) {
        float x = lane * kLane;
        kit.Strip(x - 2.1f, x + 2.1f, 0, length, 0.0f, p.bed, 6.0f);
        // Sleepers lie at z 1, 3, 5 and so on. With an even length the spacing carries over the
        // joint: a segment of 10 ends with one at 9, and the next segment starts with one at 11.
        for (float z = 1.0f; z < length; z += 2.0f) kit.Box(vec3(x, 0.07f, z), vec3(3.4f, 0.14f, 0.55f), p.sleeper);
        // The rails span y 0.12 to 0.28 and so sink slightly into the sleepers, whose top is at
        // 0.14, leaving no gap.
        for (float rx : {-0.8f, 0.8f}) kit.LongBox(vec3(x + rx, 0.2f, length / 2), vec3(0.16f, 0.16f, length), p.rail);
    }
    // Low walls that keep the runner on the line, with posts every few units.
    for (int side : {-1, 1}) {
        kit.LongBox(vec3(side * kWallX, 0.55f, length / 2), vec3(0.5f, 1.1f, length), p.wall);
        for (float z = 2.0f; z < length; z += 8.0f) kit.Box(vec3(side * kWallX, 0.7f, z), vec3(0.7f, 1.4f, 0.7f), Shade(p.wall, 0.85f));
    }
    // Stripes of the second ground tone across the sides every 12 units.
    for (float z = 0; z + 6 <= length; z += 12.0f)
        for (int side : {-1, 1}) {
            // Only whole stripes are laid: a length of 20 gets 0 to 6 and 12 to 18, while a length
            // of 5 gets none. They stop at x 40, short of the ground's edge.
            float x0 = side * (kWallX + 0.3f), x1 = side * 40.0f;
            kit.Strip(std::min(x0, x1), std::max(x0, x1), z, z + 6, -0.04f, p.groundAlt, 6.0f);
        }
}

void ThemeLook::SignalPost(MeshKit& kit, vec3 base) const {
    // The pole ends at 4.0 and the head starts at 3.75, so the two overlap. The head is plain dark
    // casing; no light is added here.
    kit.Cylinder(base + vec3(0, 2.0f, 0), 0.15f, 4.0f, C(0.25f, 0.25f, 0.28f), 6);
    kit.Box(base + vec3(0, 4.3f, 0), vec3(0.7f, 1.1f, 0.5f), C(0.12f, 0.12f, 0.14f));
}

namespace {

void PalmTree(MeshKit& k, vec3 at, float h, const ThemePalette& p, Rng& r) {
    float lean = r.Range(-6, 6);
    k.Cylinder(at + vec3(0, h / 2, 0), 0.3f, h, p.trunk, 6, vec3(lean, 0, 0));
    // The trunk turns about its middle, so its top moves by the sine of the lean times half the
    // height. With a lean of 6 degrees and a height of 8 that is about 0.42 along z, and the crown
    // follows it.
    vec3 top = at + vec3(0, h, std::sin(lean * engine::Mathf::Deg2Rad) * h * 0.5f);
    for (int i = 0; i < 6; ++i) {
        // Six leaves at 60 degree steps, each off by up to 10 degrees, so neighbours stay at least
        // 40 degrees apart.
        float a = i * 60.0f + r.Range(-10, 10);
        vec3 dir(std::cos(a * engine::Mathf::Deg2Rad), 0, std::sin(a * engine::Mathf::Deg2Rad));
        k.Box(top + dir * 1.6f - vec3(0, 0.3f, 0), vec3(3.4f, 0.15f, 0.9f), p.foliage, vec3(0, -a, -18));
    }
    k.Sphere(top, vec3(0.5f), Shade(p.trunk, 0.8f), 3, 6);
}

// h sets the trunk and the height of the crown, not the full height of the tree: with h 5 and a
// crown size of 2 the trunk ends at 3 and the crown's centre is at 4.25.
void RoundTree(MeshKit& k, vec3 at, float h, const ThemePalette& p, Rng& r) {
    k.Cylinder(at + vec3(0, h * 0.3f, 0), 0.35f, h * 0.6f, p.trunk, 6);
    float s = r.Range(1.8f, 2.8f);
    k.Sphere(at + vec3(0, h * 0.65f + s * 0.5f, 0), vec3(s, s * 0.9f, s), Shade(p.foliage, r.Range(0.85f, 1.15f)), 4, 7);
}

void PineTree(MeshKit& k, vec3 at, float h, const ThemePalette& p, Rng& r, bool snowy) {
    k.Cylinder(at + vec3(0, h * 0.12f, 0), 0.3f, h * 0.25f, p.trunk, 5);
    vec4 green = Shade(p.foliage, r.Range(0.9f, 1.1f));
    for (int i = 0; i < 3; ++i) {
        // Each tier starts higher and is narrower than the last. For h 10 the bases are at 2, 4.4
        // and 6.8 with radii 3.2, 2.4 and 1.6; each cone is 3.8 tall, so it reaches into the one
        // above.
        float base = h * (0.2f + 0.24f * i), rad = h * (0.32f - 0.08f * i);
        k.Cone(at + vec3(0, base, 0), rad, h * 0.38f, green, 7);
        // The cap shares the tip of its cone, since 0.22 + 0.16 makes the cone's 0.38. At the
        // cap's base the cone has narrowed to about 0.42 of its radius, so 0.45 keeps the snow
        // just outside the green.
        if (snowy) k.Cone(at + vec3(0, base + h * 0.22f, 0), rad * 0.45f, h * 0.16f, C(0.96f, 0.97f, 1.0f), 7);
    }
}

// The point at is the centre of the footprint on the ground, not a corner. The roof overhangs the
// walls by 0.3 on each side.
void House(MeshKit& k, vec3 at, vec3 size, vec4 wall, vec4 roof, float roofHeight, bool windows, Rng& r) {
    k.Box(at + vec3(0, size.y / 2, 0), size, wall);
    k.Roof(at + vec3(0, size.y, 0), size.x + 0.6f, size.z + 0.6f, roofHeight, roof);
    // Leaves out the door as well as the windows.
    if (!windows) return;
    // Windows on the side that faces the track (towards x = 0).
    float face = at.x > 0 ? at.x - size.x / 2 - 0.05f : at.x + size.x / 2 + 0.05f;
    // Rows start at 1.6 and must stay 0.8 below the eaves: a wall 4 high gets one row, and one 7.5
    // high gets rows at 1.6, 4.0 and 6.4.
    for (float y = 1.6f; y < size.y - 0.8f; y += 2.4f)
        for (float z = -size.z / 2 + 1.4f; z < size.z / 2 - 0.8f; z += 2.4f)
            k.Box(vec3(face, at.y + y, at.z + z), vec3(0.1f, 1.1f, 1.0f), C(0.35f, 0.5f, 0.65f));
    // Slightly thicker than the windows, so the door covers any window it overlaps instead of
    // flickering with it.
    k.Box(vec3(face, at.y + 1.1f, at.z), vec3(0.12f, 2.2f, 1.3f), C(0.45f, 0.3f, 0.2f));
    (void)r;
}

void Tower(MeshKit& k, vec3 at, vec3 size, vec4 wall, vec4 window, Rng& r) {
    k.Box(at + vec3(0, size.y / 2, 0), size, wall);
    k.Box(at + vec3(0, size.y + 0.4f, 0), vec3(size.x + 0.4f, 0.8f, size.z + 0.4f), Shade(wall, 0.8f));
    // Half the band's thickness outside the wall that looks at the track: a tower at x 20 and 10
    // wide has its bands centred at 14.95, one at -20 has them at -14.95.
    float face = at.x > 0 ? at.x - size.x / 2 - 0.05f : at.x + size.x / 2 + 0.05f;
    // Window rows as long bands: cheap and they read well at speed.
    for (float y = 3.0f; y < size.y - 1.5f; y += 3.2f)
        k.Box(vec3(face, at.y + y, at.z), vec3(0.1f, 1.4f, size.z - 1.6f), window);
    // The roof box starts 0.5 above the walls, inside the 0.8 high cap, so it does not float.
    if (r.Chance(0.4f)) k.Box(at + vec3(0, size.y + 2.0f, 0), vec3(1.2f, 3.0f, 1.2f), Shade(wall, 0.7f));
}

void Umbrella(MeshKit& k, vec3 at, vec4 color) {
    k.Cylinder(at + vec3(0, 1.4f, 0), 0.08f, 2.8f, C(0.95f, 0.95f, 0.95f), 5);
    k.Cone(at + vec3(0, 2.4f, 0), 1.7f, 0.8f, color, 8);
    k.Box(at + vec3(0.6f, 0.03f, 1.2f), vec3(1.0f, 0.06f, 2.0f), color);
}

void Flag(MeshKit& k, vec3 at, vec4 color) {
    k.Cylinder(at + vec3(0, 4.5f, 0), 0.1f, 9.0f, C(0.9f, 0.9f, 0.92f), 5);
    // The cloth runs from the pole to 1.8 further along z, so it lies along the track and faces
    // the runner's side.
    k.Box(at + vec3(0, 7.9f, 0.9f), vec3(0.08f, 1.3f, 1.8f), color);
}

// The arm reaches from the pole towards the track, hence the minus sign: with side 1 and the pole
// at x 10 it ends at 8.2, and the bulb hangs at 8.4. The bulb goes to a separate kit so that it
// can have another material; passing the same kit twice is allowed.
void Lamp(MeshKit& k, MeshKit& glow, vec3 at, int side) {
    k.Cylinder(at + vec3(0, 3.2f, 0), 0.12f, 6.4f, C(0.25f, 0.26f, 0.3f), 6);
    k.Box(at + vec3(-side * 0.9f, 6.3f, 0), vec3(1.8f, 0.15f, 0.2f), C(0.25f, 0.26f, 0.3f));
    glow.Box(at + vec3(-side * 1.6f, 6.1f, 0), vec3(0.6f, 0.25f, 0.4f), C(1.0f, 0.95f, 0.75f));
}

void Boat(MeshKit& k, vec3 at, const ThemePalette& p) {
    // The hull's bottom is at -0.1, below the water strips at 0.05 and 0.06, so the boat sits in
    // the water. Its length runs along z.
    k.Box(at + vec3(0, 0.3f, 0), vec3(2.4f, 0.8f, 7.0f), p.accent[0]);
    k.Box(at + vec3(0, 0.75f, 0), vec3(2.5f, 0.15f, 7.1f), p.accent[1]);
    k.Box(at + vec3(0, 1.3f, -0.8f), vec3(1.6f, 1.1f, 2.4f), p.accent[1]);
}

} // namespace

// Places props between z0 and z1 on one side. side has to be 1 or -1, because it is used as a
// factor on the distance from the centre line. Where dense adds a further row, that row is drawn
// after the other props, so turning it off leaves those unchanged; Canal and Bonus ignore it.
void ThemeLook::DressSide(MeshKit& kit, MeshKit& water, float z0, float z1, int side, uint32_t seed, bool dense) const {
    const ThemePalette& p = palette;
    Rng r(seed);
    float s = static_cast<float>(side);
    auto X = [&](float dist) { return s * dist; };
    switch (style) {
    case PropStyle::Exhibition: {
        for (float z = z0 + r.Range(2, 6); z < z1 - 2; z += r.Range(10, 15)) {
            int pick = r.Pick(4);
            // A pavilion needs 9 units before z1. Where it does not fit, the pick of 0 ends in the
            // last branch and becomes a flag, as do 2 and 3.
            if (pick == 0 && z + 9 < z1) {
                vec3 at(X(r.Range(17, 21)), 0, z + 4.5f);
                vec4 wall = p.building[r.Pick(4)];
                kit.Box(at + vec3(0, 2.5f, 0), vec3(8, 5, 9), wall);
                kit.Box(at + vec3(0, 5.3f, 0), vec3(9, 0.6f, 10), p.roof[r.Pick(2)]);
                kit.Box(at + vec3(-s * 4.3f, 3.6f, 0), vec3(1.2f, 0.2f, 9), p.accent[r.Pick(4)], vec3(0, 0, s * 20));
                // Added to the loop's own step of 10 to 15, this puts the next prop at least 16
                // on, clear of the 9 unit pavilion.
                z += 6;
            } else if (pick == 1) {
                PalmTree(kit, vec3(X(r.Range(11, 14)), 0, z), r.Range(6, 8), p, r);
            } else {
                Flag(kit, vec3(X(r.Range(10, 12)), 0, z), p.accent[r.Pick(4)]);
            }
        }
        if (dense)
            for (float z = z0 + 4; z < z1; z += 16) PalmTree(kit, vec3(X(r.Range(26, 32)), 0, z), r.Range(7, 10), p, r);
        break;
    }
    case PropStyle::Canal: {
        water.Strip(s > 0 ? 8.6f : -26.0f, s > 0 ? 26.0f : -8.6f, z0, z1, 0.05f, p.water, 6.0f);
        for (float z = z0 + 3; z < z1; z += 6) kit.Cylinder(vec3(X(9.0f), 0.9f, z), 0.18f, 1.8f, Shade(p.trunk, 0.8f), 5);
        for (float z = z0 + r.Range(0, 3); z < z1 - 2; z += r.Range(6.5f, 8.0f)) {
            float w = r.Range(5.5f, 7.0f), h = r.Range(7, 13);
            // Adding half the width keeps every front wall at 27, just behind the water's edge at
            // 26. Centres are at least 6.5 apart and houses at most 6.5 deep, so their walls do
            // not cut into each other.
            House(kit, vec3(X(27.0f + w / 2), 0, z + 3), vec3(w, h, r.Range(5.5f, 6.5f)), p.building[r.Pick(4)], p.roof[r.Pick(2)], 2.5f, true, r);
        }
        // The max keeps the range valid on short stretches: from 0 to 10 the boat lies between 5
        // and 6, from 0 to 40 between 5 and 32.
        if (r.Chance(0.6f)) Boat(kit, vec3(X(r.Range(14, 20)), 0, r.Range(z0 + 5, std::max(z0 + 6, z1 - 8))), p);
        break;
    }
    // The one style whose sides differ: sea on the right, palms and huts on the left. Dense adds
    // palms on the left only.
    case PropStyle::Beach: {
        if (side > 0) {
            // The sea, with a strip of wet sand and the odd buoy.
            kit.Strip(8.6f, 18.0f, z0, z1, -0.03f, Shade(p.ground, 0.9f), 6.0f);
            water.Strip(18.0f, 140.0f, z0, z1, 0.02f, p.water, 6.0f);
            for (float z = z0 + r.Range(4, 10); z < z1; z += r.Range(14, 22)) {
                Umbrella(kit, vec3(r.Range(11, 16), 0, z), p.accent[r.Pick(4)]);
                // The buoy is at 30 to 50, well inside the water that starts at 18, while the
                // umbrellas stay on the sand.
                if (r.Chance(0.4f)) kit.Sphere(vec3(r.Range(30, 50), 0.4f, z), vec3(0.6f), p.accent[0], 4, 8);
            }
        } else {
            for (float z = z0 + r.Range(1, 4); z < z1 - 2; z += r.Range(8, 12)) {
                if (r.Chance(0.55f)) PalmTree(kit, vec3(-r.Range(11, 16), 0, z), r.Range(6, 9), p, r);
                else Umbrella(kit, vec3(-r.Range(11, 15), 0, z), p.accent[r.Pick(4)]);
            }
            for (float z = z0 + r.Range(3, 10); z < z1 - 6; z += r.Range(18, 26))
                House(kit, vec3(-r.Range(22, 26), 0, z + 2.5f), vec3(5, 3.2f, 5), p.building[r.Pick(4)], p.roof[r.Pick(2)], 1.8f, true, r);
            if (dense)
                for (float z = z0 + 6; z < z1; z += 12) PalmTree(kit, vec3(-r.Range(30, 38), 0, z), r.Range(8, 11), p, r);
        }
        break;
    }
    case PropStyle::Village: {
        for (float z = z0 + 1; z < z1; z += 4) kit.Box(vec3(X(9.3f), 0.6f, z), vec3(0.2f, 1.2f, 0.2f), p.accent[2]);
        // The two rails are single boxes centred between z0 and z1, so they run the full stretch
        // and meet those of the next one.
        kit.LongBox(vec3(X(9.3f), 0.9f, (z0 + z1) / 2), vec3(0.1f, 0.15f, z1 - z0), p.accent[2]);
        kit.LongBox(vec3(X(9.3f), 0.45f, (z0 + z1) / 2), vec3(0.1f, 0.15f, z1 - z0), p.accent[2]);
        for (float z = z0 + r.Range(2, 6); z < z1 - 3; z += r.Range(9, 14)) {
            // A house that would pass z1 is replaced by a tree, so the spot is not left empty.
            if (r.Chance(0.45f) && z + 7 < z1) {
                House(kit, vec3(X(r.Range(16, 20)), 0, z + 3.5f), vec3(6, 4, 7), p.building[r.Pick(4)], p.roof[r.Pick(2)], 3.0f, true, r);
                z += 4;
            } else {
                RoundTree(kit, vec3(X(r.Range(12, 15)), 0, z), r.Range(4, 6), p, r);
            }
        }
        if (dense)
            for (float z = z0 + 3; z < z1; z += 9) RoundTree(kit, vec3(X(r.Range(24, 34)), 0, z), r.Range(5, 8), p, r);
        break;
    }
    case PropStyle::City: {
        kit.Strip(s > 0 ? 8.2f : -13.0f, s > 0 ? 13.0f : -8.2f, z0, z1, 0.05f, p.groundAlt, 6.0f);
        // The same kit takes both parts here, so the bulbs share the posts' material.
        for (float z = z0 + 4; z < z1; z += 16) Lamp(kit, kit, vec3(X(10.0f), 0, z), side);
        for (float z = z0 + r.Range(0, 2); z < z1 - 3; z += r.Range(11, 15)) {
            float w = r.Range(9, 13), d = r.Range(9, 12), h = r.Range(14, 36);
            Tower(kit, vec3(X(15.0f + w / 2), 0, z + d / 2), vec3(w, h, d), p.building[r.Pick(4)], p.accent[1], r);
            // Corrects the step for the tower's depth: with the loop's 11 to 15 the next tower
            // starts 1 to 5 units after this one ends, whatever d is.
            z += d - 10;
        }
        if (dense)
            for (float z = z0; z < z1; z += 14) Tower(kit, vec3(X(r.Range(36, 44)), 0, z + 6), vec3(10, r.Range(30, 55), 11), p.building[r.Pick(4)], p.accent[1], r);
        break;
    }
    case PropStyle::Snow: {
        for (float z = z0 + r.Range(1, 4); z < z1 - 1; z += r.Range(5, 9)) {
            if (r.Chance(0.18f) && z + 6 < z1) {
                House(kit, vec3(X(r.Range(17, 20)), 0, z + 3), vec3(5, 3.5f, 6), p.building[r.Pick(4)], p.roof[0], 2.6f, true, r);
                // With the loop's step of 5 to 9 the next prop comes at least 9 on, past the 6
                // unit house.
                z += 4;
            } else if (r.Chance(0.25f)) {
                // Centred on the ground, so only the upper half shows, as a mound of snow.
                kit.Sphere(vec3(X(r.Range(10, 14)), 0, z), vec3(r.Range(1.5f, 2.5f), r.Range(0.6f, 1.0f), r.Range(1.5f, 2.5f)), p.ground, 4, 8);
            } else {
                PineTree(kit, vec3(X(r.Range(11, 16)), 0, z), r.Range(6, 10), p, r, true);
            }
        }
        if (dense)
            for (float z = z0 + 2; z < z1; z += 7) PineTree(kit, vec3(X(r.Range(20, 34)), 0, z), r.Range(8, 13), p, r, true);
        break;
    }
    case PropStyle::Bonus: {
        for (float z = z0 + r.Range(2, 8); z < z1; z += r.Range(8, 14))
            kit.Sphere(vec3(X(r.Range(14, 30)), r.Range(-6, -2), z), vec3(r.Range(3, 6), r.Range(1.5f, 2.5f), r.Range(3, 6)), C(1, 1, 1), 4, 8);
        break;
    }
    }
}

void ThemeLook::Decoration(MeshKit& kit, MeshKit& water, MeshKit& glow, const DecoEntry& d) const {
    const ThemePalette& p = palette;
    // The seed comes from the entry itself, so the same entry gives the same boats and trees each
    // time: z 10, length 20 and side 1 give 1310 + 140 + 3 + 1 = 1454.
    Rng r(static_cast<uint32_t>(d.z * 131 + d.length * 7 + d.side * 3 + 1));
    // Side 0 passes both tests and builds left and right; a negative or positive side builds only
    // its own.
    auto sides = [&](auto&& fn) {
        if (d.side <= 0) fn(-1.0f);
        if (d.side >= 0) fn(1.0f);
    };
    switch (d.kind) {
    // Stands at d.z alone and ignores the length. The beam is 23 wide and covers the pillars,
    // whose outer faces are at 11.3 on each side.
    case DecoKind::Arch: {
        vec4 c = style == PropStyle::Snow ? p.building[1] : style == PropStyle::City ? p.roof[1] : p.accent[0];
        for (float s : {-1.0f, 1.0f}) kit.Box(vec3(s * 10.5f, 6.5f, d.z), vec3(1.6f, 13.0f, 2.0f), Shade(c, 0.85f));
        kit.Box(vec3(0, 13.0f, d.z), vec3(23.0f, 2.0f, 2.4f), c);
        kit.Box(vec3(0, 11.8f, d.z), vec3(20.0f, 0.4f, 2.6f), p.accent[2]);
        break;
    }
    case DecoKind::Tunnel: {
        vec4 c = style == PropStyle::Snow ? C(0.5f, 0.42f, 0.36f) : C(0.55f, 0.55f, 0.58f);
        for (float s : {-1.0f, 1.0f}) kit.LongBox(vec3(s * 9.8f, 6.0f, d.z + d.length / 2), vec3(1.2f, 12.0f, d.length), c);
        kit.LongBox(vec3(0, 12.5f, d.z + d.length / 2), vec3(21.0f, 1.0f, d.length), Shade(c, 0.8f));
        if (style == PropStyle::Snow) kit.LongBox(vec3(0, 13.3f, d.z + d.length / 2), vec3(22.0f, 0.6f, d.length), p.ground);
        // One lamp over each lane every 8 units, starting 3 inside. They hang just under the
        // ceiling, whose lower face is at 12, so a change to the roof's height must move them too.
        for (float z = d.z + 3; z < d.z + d.length; z += 8)
            for (float x : {-5.0f, 0.0f, 5.0f}) glow.Box(vec3(x, 11.9f, z), vec3(1.6f, 0.15f, 0.5f), C(1.0f, 0.95f, 0.8f));
        // Portals at both ends.
        for (float z : {d.z, d.z + d.length}) kit.Box(vec3(0, 12.8f, z), vec3(22.5f, 2.0f, 1.2f), Shade(c, 0.7f));
        break;
    }
    case DecoKind::Platform:
        sides([&](float s) {
            kit.LongBox(vec3(s * 11.0f, 0.65f, d.z + d.length / 2), vec3(5.6f, 1.3f, d.length), C(0.72f, 0.72f, 0.74f));
            kit.LongBox(vec3(s * 8.4f, 1.32f, d.z + d.length / 2), vec3(0.4f, 0.05f, d.length), C(1.0f, 0.85f, 0.1f));
            // The posts stand on the platform's top at 1.3 and end at 6.7, just inside the canopy,
            // whose underside is at 6.675.
            for (float z = d.z + 4; z < d.z + d.length; z += 10) kit.Cylinder(vec3(s * 12.5f, 4.0f, z), 0.15f, 5.4f, C(0.3f, 0.3f, 0.34f), 6);
            kit.LongBox(vec3(s * 11.5f, 6.8f, d.z + d.length / 2), vec3(4.8f, 0.25f, d.length), p.accent[0]);
            for (float z = d.z + 8; z < d.z + d.length - 2; z += 12) kit.Box(vec3(s * 12.8f, 1.7f, z), vec3(0.6f, 0.8f, 2.2f), p.accent[2]);
        });
        break;
    case DecoKind::Water:
        sides([&](float s) {
            water.Strip(s > 0 ? 8.6f : -40.0f, s > 0 ? 40.0f : -8.6f, d.z, d.z + d.length, 0.06f, p.water, 6.0f);
            for (float z = d.z + 2; z < d.z + d.length; z += 5) kit.Cylinder(vec3(s * 8.9f, 0.8f, z), 0.15f, 1.6f, Shade(p.trunk, 0.7f), 5);
            // The length test also keeps the range valid, as length - 8 must not fall below 5. A
            // length of 30 puts the boat 5 to 22 in.
            if (d.length > 20 && r.Chance(0.7f)) Boat(kit, vec3(s * r.Range(14, 24), 0, d.z + r.Range(5, d.length - 8)), p);
        });
        break;
    case DecoKind::Plaza:
        sides([&](float s) {
            kit.Strip(s > 0 ? 8.4f : -34.0f, s > 0 ? 34.0f : -8.4f, d.z, d.z + d.length, 0.06f, C(0.85f, 0.82f, 0.76f), 6.0f);
            vec3 c(s * 20.0f, 0, d.z + d.length / 2);
            kit.Cylinder(c + vec3(0, 0.4f, 0), 4.0f, 0.8f, C(0.8f, 0.78f, 0.74f), 14);
            // Narrower than the stone basin, 3.6 against 4.0, which leaves a rim, and its surface
            // lies just above the basin's top at 0.8 so that it is seen.
            water.Cylinder(c + vec3(0, 0.82f, 0), 3.6f, 0.05f, p.water, 14);
            kit.Cylinder(c + vec3(0, 1.8f, 0), 0.5f, 2.4f, C(0.85f, 0.83f, 0.8f), 8);
            kit.Sphere(c + vec3(0, 3.3f, 0), vec3(0.9f), p.accent[1], 4, 8);
            // Four trees stand around the fountain, 3 units inside each end: a length of 20 puts
            // them 7 before and after the centre.
            for (float dz : {-d.length / 2 + 3, d.length / 2 - 3})
                for (float dx : {-8.0f, 8.0f}) RoundTree(kit, c + vec3(dx, 0, dz), 5, p, r);
        });
        break;
    }
}

// Built on the first call and then shared. The sphere is white, so it brings no tint of its own.
MeshPtr ThemeLook::LampMesh() {
    static MeshPtr m = MeshKit::Make([](MeshKit& k) { k.Sphere(vec3(0), vec3(0.28f), C(1, 1, 1), 4, 8); });
    return m;
}

