/*
 * Builds a jointed figure out of simple solids, dressed and proportioned by a Costume. BodyMetrics
 * turns the costume's shape into joint distances and one overall scale; BuildBones creates the
 * tree of bone objects, PlaceBones sets their offsets from the metrics, and BuildParts fills one
 * vertex-coloured mesh per dressed bone. Build runs these in that order once per object, while
 * Dress repeats just the placing and the meshes on the existing bones. The steps share costume_,
 * metrics_ and bones_, so the first two must be current before PlaceBones or BuildParts runs. In
 * bone space +z is the front, and the left side has negative x.
 */
#include "run/characters/CharacterBody.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Rendering.h"
#include "platform/core/World.h"

using namespace engine;

namespace characters {
namespace {

vec4 Rgb(float r, float g, float b) { return {r, g, b, 1}; }
vec4 Shade(const vec4& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Radius 0.5 makes the diameter 1, so the scale given to Place is directly the part's full size.
// The mesh is built on first use and shared by each ellipsoid of each figure.
const MeshPtr& UnitSphere() {
    static MeshPtr m = Meshes::Sphere(0.5f, 10, 16);
    return m;
}
const MeshPtr& UnitBox() {
    static MeshPtr m = Meshes::Box(vec3(1.0f));
    return m;
}
const MeshPtr& UnitCylinder() {
    static MeshPtr m = Meshes::Cylinder(0.5f, 1.0f, 18);
    return m;
}

// Read from right to left: the part is sized along its own axes, then turned, then moved. Scaling
// after the turn would skew tilted parts. The angles are in degrees.
mat4 Place(vec3 pos, vec3 euler, vec3 size) {
    return glm::translate(mat4(1.0f), pos) * glm::mat4_cast(Mathf::EulerToQuat(euler)) * glm::scale(mat4(1.0f), size);
}

// Each part kind takes its full size (diameters for round shapes).
void Ellipsoid(Mesh& m, vec3 pos, vec3 size, vec4 color, vec3 euler = vec3(0.0f)) { m.Append(*UnitSphere(), Place(pos, euler, size), color); }
void Box(Mesh& m, vec3 pos, vec3 size, vec4 color, vec3 euler = vec3(0.0f)) { m.Append(*UnitBox(), Place(pos, euler, size), color); }
void Cylinder(Mesh& m, vec3 pos, vec3 size, vec4 color, vec3 euler = vec3(0.0f)) { m.Append(*UnitCylinder(), Place(pos, euler, size), color); }
// A capsule hanging down from `top` along -y.
void Limb(Mesh& m, vec3 top, float radius, float length, vec4 color) {
    // Made to measure rather than scaled from a unit mesh, because uneven scaling would flatten
    // the round ends. The height includes one radius for each end, and the centre lies half of
    // length below top.
    MeshPtr cap = Meshes::Capsule(radius, length + 2 * radius, 14);
    m.Append(*cap, Place(top + vec3(0, -length * 0.5f, 0), vec3(0.0f), vec3(1.0f)), color);
}

struct Face {
    vec3 centre;
    vec3 radii;
    // z of the head's surface in front of (x, y).
    float FrontZ(float x, float y) const {
        // Solves the ellipsoid equation for z; x needs no offset because the head is centred on x
        // = 0. A point 0.6 of the half-width to the side at centre height gives s = 0.64, so 0.8
        // of the depth. Outside the outline s is negative and is held at 0, which yields the
        // centre's z instead of NaN.
        float dx = x / radii.x, dy = (y - centre.y) / radii.y;
        float s = 1 - dx * dx - dy * dy;
        return centre.z + radii.z * std::sqrt(std::max(s, 0.0f));
    }
};

void BuildHead(Mesh& m, const Costume& c, const BodyMetrics& bm) {
    const float H = c.shape.headSize;
    const float R = bm.headRadius;
    // The centre is 0.9 R above the head joint and the half-height 0.95 R, so the head dips 0.05 R
    // below the joint and overlaps the neck.
    Face f{vec3(0, 0.9f * R, 0.01f), vec3(R, 0.95f * R, 0.93f * R)};
    const vec3 ctr = f.centre;
    const vec4 dark = Rgb(0.12f, 0.09f, 0.12f);
    const vec4 white = Rgb(1, 1, 1);

    Ellipsoid(m, ctr, f.radii * 2.0f, c.skin);
    for (float s : {-1.0f, 1.0f}) {
        Ellipsoid(m, ctr + vec3(s * 0.97f * R, -0.01f, -0.01f), vec3(0.05f, 0.08f, 0.05f) * H, c.skin);
        float ex = s * 0.095f * H, ey = ctr.y - 0.01f * H;
        // Facial features are seated on the surface through FrontZ and partly sunk into it. At
        // head size 1 the eye is 0.035 deep and its centre 0.008 inside, so it stands out by
        // 0.0175 - 0.008 = 0.0095.
        Ellipsoid(m, {ex, ey, f.FrontZ(ex, ey) - 0.008f}, vec3(0.066f, 0.098f, 0.035f) * H, dark);
        // The sideways offset is not multiplied by s, so both highlights fall on the same side of
        // their eyes, as from one light.
        Ellipsoid(m, {ex + 0.016f * H, ey + 0.024f * H, f.FrontZ(ex, ey) + 0.007f}, vec3(0.028f) * H, white);
        float cx = s * 0.16f * H, cy = ctr.y - 0.07f * H;
        Ellipsoid(m, {cx, cy, f.FrontZ(cx, cy) - 0.006f}, vec3(0.065f, 0.036f, 0.018f) * H, Rgb(1.0f, 0.58f, 0.58f));
    }
    float ny = ctr.y - 0.045f * H;
    Ellipsoid(m, {0, ny, f.FrontZ(0, ny) + 0.004f}, vec3(0.034f) * H, Shade(c.skin, 0.93f));
    float my = ctr.y - 0.115f * H;
    Ellipsoid(m, {0, my, f.FrontZ(0, my) - 0.004f}, vec3(0.07f, 0.026f, 0.016f) * H, Rgb(0.55f, 0.18f, 0.2f));
    if (c.moustache) {
        float y = ctr.y - 0.08f * H;
        Ellipsoid(m, {0, y, f.FrontZ(0, y) + 0.004f}, vec3(0.16f, 0.045f, 0.04f) * H, Shade(c.hair, 0.8f));
    }

    // A helmet or hood encloses the head, so the hair shell and hairStyle are skipped; the other
    // headwear is drawn over the hair.
    bool coveredTop = c.headwear == Headwear::Helmet || c.headwear == Headwear::Hood;
    if (!coveredTop) {
        float shell = c.hairStyle == HairStyle::Buzz ? 1.02f : 1.07f;
        // The shell is larger than the head but shifted back so the face stays clear. At head size
        // 1 its front reaches z = -0.04 + 0.284 = 0.244, behind the face at about 0.256.
        Ellipsoid(m, ctr + vec3(0, 0.03f * H, -0.05f * H), vec3(2 * shell * R, 1.96f * shell * R, 2.0f * shell * R), c.hair);
        if (c.hairStyle != HairStyle::Buzz)
            Ellipsoid(m, ctr + vec3(0.0f, 0.62f * R, 0.42f * R), vec3(1.8f * R, 0.62f * R, 0.95f * R), c.hair, {-26, 0, 0});
        switch (c.hairStyle) {
        case HairStyle::Ponytail:
            Ellipsoid(m, ctr + vec3(0, -0.5f * R, -1.12f * R), vec3(0.16f, 0.44f, 0.16f) * H, c.hair, {18, 0, 0});
            Ellipsoid(m, ctr + vec3(0, 0.02f * H, -1.1f * R), vec3(0.1f) * H, c.accent);
            break;
        case HairStyle::Bun:
            Ellipsoid(m, ctr + vec3(0, 0.92f * R, -0.5f * R), vec3(0.17f) * H, c.hair);
            break;
        case HairStyle::Spiky:
            for (int i = 0; i < 5; ++i) {
                // Gives -44, -22, 0, 22 and 44 degrees across the head. The two odd spikes sit 0.2
                // R further forward, which staggers the row.
                float a = (i - 2) * 22.0f;
                vec3 p = ctr + vec3(std::sin(a * Mathf::Deg2Rad) * 0.55f * R, 0.9f * R, -0.1f * R + (i % 2) * 0.2f * R);
                Ellipsoid(m, p, vec3(0.09f, 0.22f, 0.09f) * H, c.hair, {-15, 0, -a});
            }
            break;
        case HairStyle::Short:
            for (float s : {-1.0f, 1.0f})
                Ellipsoid(m, ctr + vec3(s * 0.85f * R, -0.2f * R, -0.05f * R), vec3(0.09f, 0.18f, 0.14f) * H, c.hair);
            break;
        case HairStyle::Buzz:
            break;
        }
    }

    const vec4 gear = c.accent;
    switch (c.headwear) {
    case Headwear::None:
        break;
    case Headwear::Cap:
    case Headwear::CapBackwards: {
        // One flag turns the cap round: it moves the peak to the front or back and flips its tilt,
        // and the badge is drawn just for the forward cap.
        float dir = c.headwear == Headwear::Cap ? 1.0f : -1.0f;
        Ellipsoid(m, ctr + vec3(0, 0.4f * R, -0.02f), vec3(2.16f * R, 1.3f * R, 2.16f * R), gear);
        Ellipsoid(m, ctr + vec3(0, 0.42f * R, dir * 0.98f * R), vec3(1.45f * R, 0.1f * R, 1.05f * R), Shade(gear, 0.85f), {dir * -6.0f, 0, 0});
        Ellipsoid(m, ctr + vec3(0, 1.05f * R, -0.02f), vec3(0.16f * R), Shade(gear, 0.8f));
        if (c.badge && dir > 0) Ellipsoid(m, ctr + vec3(0, 0.7f * R, 0.98f * R), vec3(0.26f, 0.3f, 0.08f) * R, Rgb(1.0f, 0.82f, 0.25f));
        break;
    }
    case Headwear::WideHat:
        Ellipsoid(m, ctr + vec3(0, 0.48f * R, -0.02f), vec3(2.1f * R, 1.45f * R, 2.1f * R), gear);
        Cylinder(m, ctr + vec3(0, 0.5f * R, -0.02f), vec3(3.5f * R, 0.07f * R, 3.5f * R), Shade(gear, 0.9f));
        // The band is 2.14 R wide against the crown's 2.1 R, so it shows as a ring instead of
        // vanishing inside.
        Cylinder(m, ctr + vec3(0, 0.62f * R, -0.02f), vec3(2.14f * R, 0.22f * R, 2.14f * R), Shade(gear, 0.55f));
        break;
    case Headwear::Helmet:
        // Set back so the face shows through the round opening.
        Ellipsoid(m, ctr + vec3(0, 0.08f * R, -0.42f * R), vec3(2.6f * R, 2.55f * R, 2.6f * R), Rgb(0.96f, 0.96f, 0.98f));
        // Placed from the head joint rather than from ctr, so the ring stays at the base of the
        // head whatever the head size.
        Cylinder(m, vec3(0, 0.02f, -0.01f), vec3(1.7f * R, 0.22f * R, 1.6f * R), gear);
        Cylinder(m, ctr + vec3(0.55f * R, 1.3f * R, -0.4f * R), vec3(0.05f * R, 0.5f * R, 0.05f * R), Rgb(0.7f, 0.7f, 0.75f));
        Ellipsoid(m, ctr + vec3(0.55f * R, 1.58f * R, -0.4f * R), vec3(0.18f * R), gear);
        break;
    case Headwear::Hood:
        // Works like the helmet: the front ends at -0.36 R + 1.21 R = 0.85 R, short of the face at
        // 0.93 R, so the middle of the face comes through.
        Ellipsoid(m, ctr + vec3(0, 0.07f * R, -0.36f * R), vec3(2.4f * R, 2.35f * R, 2.42f * R), c.shirt);
        // The hair shell was skipped for a hood, so this fringe is the only hair to be seen.
        Ellipsoid(m, ctr + vec3(0, 0.55f * R, 0.55f * R), vec3(1.6f * R, 0.5f * R, 0.7f * R), c.hair, {-18, 0, 0});
        break;
    case Headwear::Bandana:
        Ellipsoid(m, ctr + vec3(0, 0.42f * R, -0.04f * R), vec3(2.15f * R, 1.25f * R, 2.15f * R), gear);
        Ellipsoid(m, ctr + vec3(0, 0.25f * R, -1.05f * R), vec3(0.3f * R), Shade(gear, 0.85f));
        for (float s : {-1.0f, 1.0f})
            Ellipsoid(m, ctr + vec3(s * 0.15f * R, -0.1f * R, -1.1f * R), vec3(0.18f * R, 0.5f * R, 0.1f * R), gear, {20, 0, s * 15.0f});
        break;
    }
    // Independent of headwear and hairStyle. At this height the full hair shell has narrowed to
    // about 1.02 R, so the band's half-width of 1.06 R lies outside it.
    if (c.headband) {
        Cylinder(m, ctr + vec3(0, 0.42f * R, -0.03f * R), vec3(2.12f * R, 0.22f * R, 2.0f * R), gear);
        for (float s : {-1.0f, 1.0f})
            Ellipsoid(m, ctr + vec3(s * 0.12f * R, 0.2f * R, -1.05f * R), vec3(0.14f * R, 0.55f * R, 0.08f * R), gear, {30, 0, s * 25.0f});
    }
    if (c.headphones) {
        vec4 pad = Shade(c.accent, 0.45f);
        Box(m, ctr + vec3(0, 1.07f * R, -0.05f * R), vec3(0.5f * R, 0.1f * R, 0.2f * R), pad);
        for (float s : {-1.0f, 1.0f}) {
            // The headband is three straight boxes: a flat one on top and one sloping down on each
            // side, mirrored by s.
            Box(m, ctr + vec3(s * 0.72f * R, 0.82f * R, -0.05f * R), vec3(0.55f * R, 0.1f * R, 0.2f * R), pad, {0, 0, s * -48.0f});
            // The quarter turn lays the cylinder's axis along x, so its flat faces point at the
            // ear and outwards, and 0.24 R becomes the thickness.
            Cylinder(m, ctr + vec3(s * 1.02f * R, 0.02f, -0.02f), vec3(0.6f * R, 0.24f * R, 0.6f * R), c.accent, {0, 0, 90});
        }
    }
    if (c.glasses) {
        vec4 frame = Rgb(0.15f, 0.15f, 0.2f);
        for (float s : {-1.0f, 1.0f}) {
            float ex = s * 0.095f * H, ey = ctr.y - 0.01f * H;
            // Taken once at the eye's centre, so the four bars of a rim lie in one flat plane
            // rather than following the curve of the face.
            float z = f.FrontZ(ex, ey) + 0.014f;
            float w = 0.14f * H, h = 0.12f * H, t = 0.016f * H;
            Box(m, {ex, ey + h / 2, z}, {w, t, t}, frame);
            Box(m, {ex, ey - h / 2, z}, {w, t, t}, frame);
            Box(m, {ex - w / 2, ey, z}, {t, h, t}, frame);
            Box(m, {ex + w / 2, ey, z}, {t, h, t}, frame);
        }
        float ey = ctr.y + 0.01f;
        // The rims' inner edges are at 0.095 - 0.07 = 0.025 H on either side of the middle, so a
        // bridge 0.05 H wide just joins them.
        Box(m, {0, ey, f.FrontZ(0, ey) + 0.012f}, vec3(0.05f, 0.014f, 0.014f) * H, frame);
    }
}

} // namespace

BodyMetrics BodyMetrics::From(const BodyShape& s) {
    BodyMetrics m;
    // The floors keep a zero or negative shape value from producing collapsed or inverted limbs.
    float L = std::max(s.legLength, 0.3f), B = std::max(s.build, 0.3f), H = std::max(s.headSize, 0.3f);
    m.girth = B;
    m.belly = Mathf::Clamp01(s.belly);
    m.thigh = 0.33f * L;
    m.shin = 0.31f * L;
    m.hipY = m.ankle + m.thigh + m.shin;
    m.hipHalfWidth = 0.09f * B;
    // Only a fifth of the shoulder distance follows the build: at shoulder width 1, build 1 gives
    // 0.19 and build 1.5 gives 0.209.
    m.shoulderX = 0.19f * s.shoulderWidth * (0.8f + 0.2f * B);
    m.headRadius = 0.265f * H;
    m.neckBase = 0.2f;
    // Adds up the joint offsets PlaceBones uses, from the ground to the head joint, then the
    // head's centre and half-height and a small allowance on top. A change to one of those offsets
    // has to be made here too.
    float top = m.hipY + 0.04f + m.spine + m.chest + m.neckBase + m.neck + 0.9f * m.headRadius + 0.95f * m.headRadius + 0.05f * H;
    // Makes the figure as tall as the requested height whatever its proportions: longer legs raise
    // top and so lower the scale, changing the ratio of legs to body but not the total.
    m.scale = std::max(s.height, 0.1f) / top;
    return m;
}

const std::vector<std::string>& CharacterBody::BoneNames() {
    // The names must match those BuildBones gives its objects. kRig and kBack are created there
    // too but are not in this list.
    static const std::vector<std::string> names = {
        kMotion, kHips, kSpine, kChest, kNeck, kHead,
        "UpperArm.L", "LowerArm.L", "Hand.L", "UpperArm.R", "LowerArm.R", "Hand.R",
        "UpperLeg.L", "LowerLeg.L", "Foot.L", "UpperLeg.R", "LowerLeg.R", "Foot.R",
        kBoard,
    };
    return names;
}

CharacterBody* CharacterBody::Build(GameObject& root, const Costume& costume) {
    // A second call on the same object re-dresses the body it has, since building again would add
    // a second set of bones.
    if (auto* existing = root.GetComponent<CharacterBody>()) {
        existing->Dress(costume);
        return existing;
    }
    auto* body = root.AddComponent<CharacterBody>();
    body->costume_ = costume;
    body->metrics_ = BodyMetrics::From(costume.shape);
    // White, as the costume's colours are passed with each appended part. The material is made
    // once and kept through later Dress calls.
    body->material_ = MakeMaterial(vec4(1.0f), "Character");
    body->BuildBones();
    body->PlaceBones();
    body->BuildParts();
    return body;
}

// The bone objects are kept, so pointers obtained from Bone stay the same across a change of
// costume. Their local positions are overwritten, while their rotations are left alone.
void CharacterBody::Dress(const Costume& costume) {
    costume_ = costume;
    metrics_ = BodyMetrics::From(costume.shape);
    PlaceBones();
    BuildParts();
}

// The first match wins and an unknown name gives nullptr, which PlaceBones and PartOf both check
// for.
Transform* CharacterBody::Bone(std::string_view name) const {
    for (const auto& [n, t] : bones_)
        if (n == name) return t;
    return nullptr;
}

// To be run once per body, as it appends to bones_ without looking for existing entries. Parents
// are created before their children. Arms hang from the chest and legs from the hips, so turning
// the chest carries the arms and the back but leaves the legs.
void CharacterBody::BuildBones() {
    World& w = gameObject()->world();
    auto make = [&](const std::string& name, Transform* parent) {
        Transform* t = w.CreateObject(name, parent)->transform();
        bones_.emplace_back(name, t);
        return t;
    };
    Transform* rig = make(kRig, transform());
    Transform* motion = make(kMotion, rig);
    Transform* hips = make(kHips, motion);
    Transform* spine = make(kSpine, hips);
    Transform* chest = make(kChest, spine);
    Transform* neck = make(kNeck, chest);
    make(kHead, neck);
    make(kBack, chest);
    for (const char* side : {".L", ".R"}) {
        std::string s = side;
        Transform* ua = make("UpperArm" + s, chest);
        Transform* la = make("LowerArm" + s, ua);
        make("Hand" + s, la);
    }
    for (const char* side : {".L", ".R"}) {
        std::string s = side;
        Transform* ul = make("UpperLeg" + s, hips);
        Transform* ll = make("LowerLeg" + s, ul);
        make("Foot" + s, ll);
    }
    // Attached to the rig beside kMotion, so moving the body through kMotion does not move the
    // board.
    make(kBoard, rig);
}

void CharacterBody::PlaceBones() {
    const BodyMetrics& m = metrics_;
    auto at = [&](const char* name, vec3 p) {
        if (Transform* t = Bone(name)) t->SetLocalPosition(p);
    };
    if (Transform* rig = Bone(kRig)) {
        rig->SetLocalPosition(vec3(0.0f));
        // The scale is set on the rig alone and inherited below it, so the offsets that follow and
        // the mesh sizes are in unscaled units.
        rig->SetLocalScale(vec3(m.scale));
    }
    at(kMotion, vec3(0.0f));
    // The hip joint sits a little above the leg sockets.
    at(kHips, {0, m.hipY + 0.04f, 0});
    at(kSpine, {0, m.spine, 0});
    at(kChest, {0, m.chest, 0});
    at(kNeck, {0, m.neckBase, 0});
    at(kHead, {0, m.neck, 0});
    // Moves back with the girth so that a pack stays outside a broader chest: girth 1 gives z =
    // -0.15.
    at(kBack, {0, 0.1f, -0.13f * m.girth - 0.02f});
    for (float s : {-1.0f, 1.0f}) {
        std::string side = s < 0 ? ".L" : ".R";
        at(("UpperArm" + side).c_str(), {s * m.shoulderX, m.shoulderY, 0});
        at(("LowerArm" + side).c_str(), {0, -m.upperArm, 0});
        at(("Hand" + side).c_str(), {0, -m.lowerArm, 0});
        // The -0.04 cancels the 0.04 added to the hips, which puts the leg socket at hipY. Thigh
        // and shin then bring the foot joint down to exactly the ankle height.
        at(("UpperLeg" + side).c_str(), {s * m.hipHalfWidth, -0.04f, 0});
        at(("LowerLeg" + side).c_str(), {0, -m.thigh, 0});
        at(("Foot" + side).c_str(), {0, -m.shin, 0});
    }
    at(kBoard, vec3(0.0f));
}

// Finds or creates the child object that carries a bone's mesh, so dressing again reuses it
// instead of stacking up objects. BuildParts looks for the same name, bone plus "Mesh", when it
// switches renderers on or off.
MeshRenderer* CharacterBody::PartOf(const std::string& bone) {
    Transform* b = Bone(bone);
    if (!b) return nullptr;
    std::string partName = bone + "Mesh";
    Transform* part = b->Find(partName);
    if (!part) part = gameObject()->world().CreateObject(partName, b)->transform();
    auto* r = part->gameObject()->GetComponent<MeshRenderer>();
    if (!r) r = part->gameObject()->AddComponent<MeshRenderer>();
    r->material = material_;
    // Of the whole figure, just the hip part casts a shadow.
    r->castShadow = bone == kHips;
    return r;
}

void CharacterBody::BuildParts() {
    const Costume& c = costume_;
    const BodyMetrics& m = metrics_;
    const float B = m.girth;
    // Gives the bone a new, empty mesh, which drops whatever the previous costume put there. The
    // renderer shares the pointer, so filling the mesh afterwards is enough; with no such bone the
    // mesh is still returned and simply not shown.
    auto mesh = [&](const std::string& bone) {
        MeshRenderer* r = PartOf(bone);
        auto mp = std::make_shared<Mesh>();
        if (r) r->mesh = mp;
        return mp;
    };

    {
        auto p = mesh(kHips);
        Ellipsoid(*p, {0, -0.03f, 0}, {0.31f * B, 0.2f, 0.22f * B}, c.pants);
        if (c.belt) Ellipsoid(*p, {0, 0.06f, 0}, {0.33f * B, 0.06f, 0.245f * B}, Shade(c.accent, 0.9f));
    }
    {
        auto p = mesh(kSpine);
        // The belly adds width and depth and shifts the part forward: at build 1 the front goes
        // from 0.105 with no belly to 0.215 with a full one.
        Ellipsoid(*p, {0, 0.07f, 0.03f * m.belly}, {0.3f * B + 0.12f * m.belly, 0.26f, 0.21f * B + 0.16f * m.belly}, c.shirt);
    }
    {
        auto p = mesh(kChest);
        // The chest must reach the arm sockets: at build 1 and shoulder width 1 these are 0.38
        // apart, more than the 0.34 from the build. For a heavy build the first term takes over.
        float w = std::max(0.34f * B, m.shoulderX * 2.0f);
        Ellipsoid(*p, {0, 0.09f, 0}, {w, 0.34f, 0.25f * B}, c.shirt);
        if (m.belly > 0) Ellipsoid(*p, {0, -0.04f, 0.05f * m.belly}, {0.3f * B, 0.24f, 0.22f * B}, c.shirt);
        float front = 0.12f * B;
        if (c.badge) Ellipsoid(*p, {0.085f, 0.14f, front}, {0.05f, 0.06f, 0.025f}, Rgb(1.0f, 0.82f, 0.25f));
        if (c.backpack)
            for (float s : {-1.0f, 1.0f}) Box(*p, {s * 0.1f, 0.1f, front - 0.01f}, {0.035f, 0.3f, 0.02f}, Shade(c.accent, 0.75f), {-8, 0, 0});
        if (c.cape) {
            Ellipsoid(*p, {0, 0.22f, -0.02f}, {w + 0.06f, 0.07f, 0.27f * B}, Shade(c.accent, 0.9f));
            Box(*p, {0, -0.12f, -0.145f * B}, {w + 0.04f, 0.62f, 0.025f}, c.accent, {12, 0, 0});
        }
    }
    {
        // Requested even without a backpack, so that taking one off leaves an empty mesh here and
        // not the old pack.
        auto p = mesh(kBack);
        if (c.backpack) {
            Ellipsoid(*p, {0, 0, -0.06f}, {0.3f, 0.34f, 0.16f}, c.accent);
            Box(*p, {0, -0.07f, -0.135f}, {0.18f, 0.12f, 0.04f}, Shade(c.accent, 0.8f));
        }
    }
    {
        auto p = mesh(kNeck);
        Cylinder(*p, {0, 0.04f, 0}, {0.11f * B, 0.12f, 0.11f * B}, c.skin);
    }
    {
        auto p = mesh(kHead);
        BuildHead(*p, c, m);
    }
    for (float s : {-1.0f, 1.0f}) {
        std::string side = s < 0 ? ".L" : ".R";
        {
            auto p = mesh("UpperArm" + side);
            Ellipsoid(*p, {0, -0.01f, 0}, vec3(0.16f * B), c.shirt);
            // Starts 0.01 down and is 0.01 shorter, so its lower end is centred exactly on the
            // elbow joint.
            Limb(*p, {0, -0.01f, 0}, 0.07f * B, m.upperArm - 0.01f, c.shirt);
        }
        {
            auto p = mesh("LowerArm" + side);
            Limb(*p, {0, 0, 0}, 0.06f * B, m.lowerArm - 0.03f, c.longSleeves ? c.shirt : c.skin);
        }
        {
            auto p = mesh("Hand" + side);
            vec4 hand = c.gloves ? c.accent : c.skin;
            // The square root makes hands grow more slowly than the body: build 2 gives about 1.41
            // times the size.
            float g = std::sqrt(B);
            Ellipsoid(*p, {0, -0.05f, 0.005f}, vec3(0.13f, 0.15f, 0.12f) * g, hand);
            // The thumb: -s puts it on the side facing the body for both hands.
            Ellipsoid(*p, {-s * 0.05f * g, -0.025f, 0.045f * g}, vec3(0.06f) * g, hand);
        }
        {
            auto p = mesh("UpperLeg" + side);
            Limb(*p, {0, 0, 0}, 0.1f * B, m.thigh, c.pants);
        }
        {
            auto p = mesh("LowerLeg" + side);
            // Shorts change just the lower leg, to bare skin with a near-white band above the
            // ankle; the upper leg keeps the colour of the pants.
            if (c.shorts) {
                Limb(*p, {0, 0, 0}, 0.075f * B, m.shin - 0.02f, c.skin);
                Ellipsoid(*p, {0, -m.shin + 0.06f, 0}, {0.14f * B, 0.07f, 0.14f * B}, Rgb(0.97f, 0.97f, 0.97f));
            } else {
                Limb(*p, {0, 0, 0}, 0.085f * B, m.shin - 0.02f, c.pants);
            }
        }
        {
            auto p = mesh("Foot" + side);
            float g = 0.85f + 0.15f * B;
            Ellipsoid(*p, {0, -0.028f, 0.06f}, vec3(0.18f, 0.15f, 0.33f) * g, c.shoes);
            // As long as the shoe but centred lower, where the shoe's ellipsoid has already drawn
            // in to about 0.8 of its length at build 1, so the sole shows as a rim around it.
            Ellipsoid(*p, {0, -0.072f, 0.06f}, vec3(0.175f * g, 0.05f, 0.33f * g), c.soles);
        }
    }
    // Bones with nothing to wear this time (no backpack, say) draw nothing.
    for (const auto& [name, t] : bones_)
        if (Transform* part = t->Find(name + "Mesh"))
            if (auto* r = part->gameObject()->GetComponent<MeshRenderer>()) r->SetEnabled(r->mesh && !r->mesh->vertices.empty());
}

} // namespace characters
