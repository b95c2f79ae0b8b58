/*
 * Builds a looping stretch of track from a few shared meshes and moves it past a camera that
 * stands still. The mesh builders bake colours into the vertices, so most of the scenery can share
 * one white material, and the segments reuse the same track, building, barrier and train meshes.
 * After that small components do the work frame by frame: one slides the segments and sends those
 * behind the camera to the far end, while others drift the bend, spin the coins and animate the
 * runner. The camera must be set up before the sky, which is sized from its lens and tilt.
 */
#include "scenes/DemoScene.h"

#include <cmath>
#include <random>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Rendering.h"
#include "platform/core/World.h"
#include "run/ChangeLightFence.h"

using namespace engine;

namespace {

// Segment length times count is the length of the loop, 240 units. DemoTrack moves a segment on by
// exactly that much, so the starting layout and the wrap must use the same two values.
constexpr float kSegmentLength = 30.0f;
constexpr int kSegmentCount = 8;
constexpr float kLaneWidth = 5.0f;
constexpr float kSpeed = 22.0f;

// Takes a colour as 0xRRGGBB and scales each channel to 0..1: 0xff7a2f gives 255, 122 and 47, or
// about 1.0, 0.48 and 0.18.
vec4 Rgb(int hex, float a = 1.0f) {
    return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, a};
}

// A unit box without the faces the fixed camera never sees (bottom and far end): a third fewer
// vertices for the software rasteriser to transform.
const Mesh& OpenBox() {
    // Built on the first call and shared afterwards, so callers get a const reference and must not
    // expect a copy of their own.
    static const Mesh box = [] {
        MeshPtr full = Meshes::Box();
        Mesh open;
        // Maps an old vertex index to its place in the reduced mesh, with -1 for not copied yet. A
        // vertex used by two triangles is thus copied once, and vertices of dropped faces are not
        // copied at all.
        std::vector<int> remap(full->vertices.size(), -1);
        for (size_t i = 0; i + 2 < full->indices.size(); i += 3) {
            // One corner's normal decides for the whole triangle, which relies on the box having
            // flat faces with vertices of their own.
            vec3 n = full->vertices[full->indices[i]].normal;
            if (n.y < -0.5f || n.z > 0.5f) continue;
            for (int k = 0; k < 3; ++k) {
                uint32_t v = full->indices[i + k];
                if (remap[v] < 0) {
                    remap[v] = static_cast<int>(open.vertices.size());
                    open.vertices.push_back(full->vertices[v]);
                }
                open.indices.push_back(static_cast<uint32_t>(remap[v]));
            }
        }
        open.RecomputeBounds();
        return open;
    }();
    return box;
}

void AddBox(Mesh& into, vec3 centre, vec3 size, vec4 color) {
    // The scale applies first and the move second, so centre is not scaled and size is the full
    // extent of the box.
    into.Append(OpenBox(), glm::scale(glm::translate(mat4(1.0f), centre), size), color);
}

void AddPanel(Mesh& into, vec3 centre, vec2 size, float yawDegrees, vec4 color) {
    // The panel turns about its own centre before it is moved into place. The other order would
    // swing it round the mesh's origin.
    mat4 m = glm::rotate(glm::translate(mat4(1.0f), centre), yawDegrees * Mathf::Deg2Rad, vec3(0, 1, 0));
    into.Append(*Meshes::Quad(size), m, color);
}

// Long pieces are laid in short boxes so that the bending stage has vertices to bend.
void AddLongBox(Mesh& into, vec3 centre, vec3 size, vec4 color, float piece = 5.0f) {
    // The count is rounded up, so a piece is at most as long as asked: 30 units in pieces of 5
    // make 6 boxes, and 17 in pieces of 3 make 6 of about 2.83. The minimum of 1 keeps a zero
    // length from dividing by zero.
    int n = std::max(1, static_cast<int>(std::ceil(size.z / piece)));
    float len = size.z / n;
    for (int i = 0; i < n; ++i)
        AddBox(into, {centre.x, centre.y, centre.z - size.z * 0.5f + len * (i + 0.5f)}, {size.x, size.y, len}, color);
}

// The segment is centred on its origin and runs from -15 to 15 in z, so copies placed 30 apart
// meet end to end. Flat layers sit a hundredth or two apart in height so that overlapping surfaces
// do not flicker.
MeshPtr TrackMesh() {
    auto m = std::make_shared<Mesh>();
    m->Append(*Meshes::Plane({18.0f, kSegmentLength}, 6), mat4(1.0f), Rgb(0x8a7f74));
    for (int lane = -1; lane <= 1; ++lane) {
        float x = lane * kLaneWidth;
        m->Append(*Meshes::Plane({3.6f, kSegmentLength}, 6), glm::translate(mat4(1.0f), {x, 0.02f, 0}), Rgb(0x6f655c));
        // Starting half a spacing in, at -14.25, puts the last of the 20 sleepers at 14.25. The
        // step across a joint is then 1.5 as well, and the seam does not show.
        for (float z = -kSegmentLength / 2 + 0.75f; z < kSegmentLength / 2; z += 1.5f)
            AddBox(*m, {x, 0.08f, z}, {3.0f, 0.16f, 0.45f}, Rgb(0x7a5236));
        for (float side : {-0.8f, 0.8f}) {
            AddLongBox(*m, {x + side, 0.27f, 0}, {0.16f, 0.22f, kSegmentLength}, Rgb(0xb8bcc4));
        }
    }
    for (float side : {-1.0f, 1.0f}) {
        AddLongBox(*m, {side * 9.3f, 0.7f, 0}, {0.8f, 1.4f, kSegmentLength}, Rgb(0xd8d2c4));
        AddLongBox(*m, {side * 9.3f, 1.45f, 0}, {1.0f, 0.12f, kSegmentLength}, Rgb(0xeae6dc));
        // The strip is 16 wide and centred at 17.7, so it begins at 9.7, the outer face of the
        // wall.
        m->Append(*Meshes::Plane({16.0f, kSegmentLength}, 6), glm::translate(mat4(1.0f), {side * 17.7f, 0.01f, 0}),
                  Rgb(0x78b65a));
        AddLongBox(*m, {side * 11.2f, 0.1f, 0}, {2.6f, 0.2f, kSegmentLength}, Rgb(0xcfc8bb));
    }
    m->version++;
    return m;
}

// Takes its sizes and colours from the caller's generator, so each call gives a different row and
// moves the generator on. Changing the number or order of draws here also changes whatever is
// drawn later from the same generator.
MeshPtr BuildingsMesh(std::mt19937& rng) {
    static const int palette[] = {0xf4c28f, 0x9fcbe6, 0xf3dc8e, 0xe79a8f, 0xa9d6a4, 0xe9e4f0, 0xf2b5c9, 0xc6b6e6};
    std::uniform_real_distribution<float> height(7.0f, 26.0f), depth(7.0f, 12.0f), width(7.0f, 11.0f);
    // The upper bound is inclusive and must match the last index of the palette.
    std::uniform_int_distribution<int> pick(0, 7);
    auto m = std::make_shared<Mesh>();
    for (float side : {-1.0f, 1.0f}) {
        float z = -kSegmentLength / 2;
        // A building starts only with more than 4 units left, and its depth is cut to what
        // remains. So d stays above 4, and the row does not run past the end of the segment.
        while (z < kSegmentLength / 2 - 4.0f) {
            float d = std::min(depth(rng), kSegmentLength / 2 - z);
            float h = height(rng), w = width(rng);
            // Half the width is added to 13.5, which keeps the wall facing the track at 13.5
            // however wide the building is.
            float x = side * (13.5f + w * 0.5f);
            vec4 wall = Rgb(palette[pick(rng)]);
            vec3 centre(x, h * 0.5f, z + d * 0.5f);
            // The body is 0.6 shorter than its plot, which leaves a gap between neighbours. The
            // roof slab is only 0.2 shorter, so it overhangs.
            AddBox(*m, centre, {w, h, d - 0.6f}, wall);
            AddBox(*m, {x, h + 0.25f, centre.z}, {w + 0.4f, 0.5f, d - 0.2f}, wall * vec4(0.8f, 0.8f, 0.8f, 1.0f));
            // Window rows on the face towards the track.
            float face = x - side * (w * 0.5f + 0.02f);
            // A row needs its centre more than 1.5 below the roof: a height of 12 gives rows at
            // 2.5, 5.5 and 8.5. The panels turn by side * 90 so that those on both sides face the
            // track.
            for (float y = 2.5f; y < h - 1.5f; y += 3.0f)
                for (float wz = z + 1.5f; wz < z + d - 1.6f; wz += 2.2f)
                    AddPanel(*m, {face, y, wz + 0.6f}, {1.1f, 1.4f}, side * 90.0f, Rgb(0x3c5a7a));
            z += d;
        }
    }
    m->version++;
    return m;
}

MeshPtr BarrierMesh() {
    auto m = std::make_shared<Mesh>();
    for (float x : {-1.5f, 1.5f}) AddBox(*m, {x, 0.8f, 0}, {0.25f, 1.6f, 0.25f}, Rgb(0xe8e8e8));
    // Each step lays two planks, and the colour order flips with i: red, white, then white, red.
    // Equal neighbours join, so the inner stripes are 0.58 wide and the two end ones 0.29.
    for (int i = 0; i < 6; ++i) {
        float x = -1.45f + i * 0.58f;
        AddBox(*m, {x + 0.14f, 1.25f, 0}, {0.29f, 0.55f, 0.2f}, i % 2 ? Rgb(0xffffff) : Rgb(0xe0352b));
        AddBox(*m, {x + 0.43f, 1.25f, 0}, {0.29f, 0.55f, 0.2f}, i % 2 ? Rgb(0xe0352b) : Rgb(0xffffff));
    }
    m->version++;
    return m;
}

MeshPtr TrainMesh(vec4 body) {
    auto m = std::make_shared<Mesh>();
    const float len = 18.0f;
    AddLongBox(*m, {0, 2.4f, 0}, {3.4f, 3.8f, len}, body, 3.0f);
    AddLongBox(*m, {0, 4.45f, 0}, {3.0f, 0.3f, len - 0.4f}, Rgb(0xb0b4ba), 3.0f);
    AddLongBox(*m, {0, 0.35f, 0}, {2.6f, 0.7f, len - 1.0f}, Rgb(0x34363c), 3.0f);
    // The panels stand 0.02 off the body, whose side is at 1.7. Their turn has the opposite sign
    // to the building windows because they face outwards.
    for (float side : {-1.0f, 1.0f})
        for (float z = -len / 2 + 1.5f; z < len / 2 - 1.0f; z += 2.4f)
            AddPanel(*m, {side * 1.72f, 3.0f, z + 0.8f}, {1.6f, 1.1f}, -side * 90.0f, Rgb(0x23334a));
    // The front details go on the -z end alone, the one that faces the camera. They stand slightly
    // proud of the body so they are not hidden in its surface.
    AddBox(*m, {0, 3.1f, -len / 2 - 0.02f}, {2.6f, 1.3f, 0.06f}, Rgb(0x23334a));
    AddBox(*m, {0, 1.6f, -len / 2 - 0.03f}, {3.0f, 0.5f, 0.08f}, Rgb(0xf2d03b));
    for (float x : {-1.1f, 1.1f}) AddBox(*m, {x, 1.0f, -len / 2 - 0.04f}, {0.45f, 0.3f, 0.06f}, Rgb(0xfff6c8));
    m->version++;
    return m;
}

// Coins spin about the up axis.
class DemoSpin : public Component {
public:
    float degreesPerSecond = 180;
    void Update() override { transform()->Rotate({0, degreesPerSecond * world().time().deltaTime, 0}); }
};

// Streams the segments towards the camera and lays each one again at the far end.
class DemoTrack : public Component {
public:
    // Transforms of the segments to move, in no required order. One that is not listed here would
    // stand still while the others pass.
    std::vector<Transform*> segments;
    float speed = kSpeed;
    void Update() override {
        float dz = speed * world().time().deltaTime;
        for (Transform* t : segments) {
            vec3 p = t->localPosition();
            p.z -= dz;
            // Adding the loop length, not setting a fixed position, keeps the overshoot: -45.2
            // becomes 194.8, and the spacing to the neighbours stays 30. At -45 the segment
            // reaches no further than z = -30, well behind the camera at -17.5.
            if (p.z < -kSegmentLength * 1.5f) p.z += kSegmentLength * kSegmentCount;
            t->SetLocalPosition(p);
        }
    }
};

// A gently drifting bend, so the curve of the world reads in still pictures and in motion.
class DemoBend : public Component {
public:
    void Update() override {
        // The bend is worked out from total time and not added up, so it depends on no earlier
        // frame. curveX swings between -1.6 and 1.6, and curveY between -1.2 and -0.6.
        float t = static_cast<float>(world().time().time);
        RenderSettings::bend.curveX = 1.6f * std::sin(t * 0.35f + 0.9f);
        RenderSettings::bend.curveY = -0.9f + 0.3f * std::sin(t * 0.23f);
        RenderSettings::bend.bendStart = 8.0f;
    }
};

// A placeholder runner: a hop and a lane change now and then, arms and legs swinging.
class DemoRunner : public Component {
public:
    Transform *legL = nullptr, *legR = nullptr, *armL = nullptr, *armR = nullptr, *shadow = nullptr;
    void Update() override {
        float dt = world().time().deltaTime;
        phase_ += dt * 11.0f;
        timer_ += dt;
        if (timer_ > 1.3f) {
            timer_ = 0;
            // From an outer lane the runner returns to the middle; from the middle he goes
            // alternately right and left. turns_ grows only when he leaves the middle, so the
            // lanes run 0, 1, 0, -1, 0 and so on.
            int step = (lane_ == -1) ? 1 : (lane_ == 1) ? -1 : ((++turns_ % 2) ? 1 : -1);
            lane_ += step;
            // turns_ keeps its value on the way back, so when it is a multiple of 3 he hops both
            // on leaving the middle and on returning.
            if (turns_ % 3 == 0) hop_ = 0.0f;
        }
        vec3 p = transform()->localPosition();
        p.x = Mathf::MoveTowards(p.x, lane_ * kLaneWidth, dt * 22.0f);
        if (hop_ >= 0) {
            hop_ += dt;
            // The arc peaks at about 1.45 after 0.32 seconds and is back at zero after 0.64. The
            // clamp holds him on the ground until the hop ends at 0.7.
            p.y = std::max(0.0f, 9.0f * hop_ - 14.0f * hop_ * hop_);
            if (hop_ > 0.7f) hop_ = -1;
        } else {
            p.y = 0.08f * std::fabs(std::sin(phase_));
        }
        transform()->SetLocalPosition(p);
        if (shadow) {
            // The shadow stays on the ground and shrinks as the runner rises.
            shadow->SetLocalPosition({0, 0.42f - p.y, 0});
            shadow->SetLocalScale(vec3(std::max(0.4f, 1.0f - p.y * 0.25f)));
        }
        // One sine drives the four limbs: the legs swing against each other, and each arm against
        // the leg on its own side.
        float swing = 38.0f * std::sin(phase_);
        if (legL) legL->SetLocalEulerAngles({swing, 0, 0});
        if (legR) legR->SetLocalEulerAngles({-swing, 0, 0});
        if (armL) armL->SetLocalEulerAngles({-swing, 0, 0});
        if (armR) armR->SetLocalEulerAngles({swing, 0, 0});
    }

private:
    // A negative hop_ means no hop is under way; otherwise it is the time since take-off.
    float phase_ = 0, timer_ = 0, hop_ = -1;
    int lane_ = 0, turns_ = 0;
};

GameObject* AddRenderer(World& world, const std::string& name, Transform* parent, MeshPtr mesh, MaterialPtr mat,
                        vec3 pos, vec3 euler = vec3(0.0f)) {
    GameObject* o = world.CreateObject(name, parent);
    o->transform()->SetLocalPosition(pos);
    o->transform()->SetLocalEulerAngles(euler);
    o->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    return o;
}

// Reads the camera's far clip, field of view and tilt once, so these must be final before the
// call. A later change would not resize the card.
void BuildSky(World& world, Camera* cam) {
    // A gradient card far away in front of the camera: unlit, unfogged, unbent.
    const float dist = cam->farClip * 0.8f;
    // The extra 15 percent in height covers the edges of the view. With the width factor of 1.2
    // the card fills views up to about 1.38 times as wide as they are high.
    float halfH = dist * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad) * 1.15f;
    float halfW = halfH * 1.2f;
    float pitch = cam->transform()->eulerAngles().x * Mathf::Deg2Rad;
    // With the camera tilted down, the true horizon lies above the middle of the view. For 19
    // degrees at a distance of 640 that is about 220 units up the card.
    float horizonY = dist * std::tan(pitch);
    auto sky = std::make_shared<Mesh>();
    struct Row { float y; int color; };
    // The rows must rise from bottom to top, here about -442, 220, 331 and 442. A much steeper
    // tilt would push the third row past the fourth and fold the card over.
    const Row rows[] = {{-halfH, 0xd9ecf7}, {horizonY, 0xe4f1f8}, {horizonY + halfH * 0.25f, 0xa9d2f0},
                        {halfH, 0x5b9ee0}};
    for (const Row& r : rows) {
        for (float x : {-halfW, halfW}) {
            Vertex v;
            v.position = {x, r.y, 0};
            v.normal = {0, 0, -1};
            v.color = Rgb(r.color);
            sky->vertices.push_back(v);
        }
    }
    // Four rows of two vertices make three bands of two triangles. For i = 1, b is 2 and the
    // triangles are 2, 4, 3 and 3, 4, 5.
    for (uint32_t i = 0; i + 1 < 4; ++i) {
        uint32_t b = i * 2;
        sky->indices.insert(sky->indices.end(), {b, b + 2, b + 1, b + 1, b + 2, b + 3});
    }
    sky->RecomputeBounds();
    auto mat = MakeMaterial(vec4(1.0f), "Sky");
    mat->unlit = true;
    mat->fog = false;
    mat->bend = false;
    mat->doubleSided = true;
    AddRenderer(world, "Sky", cam->transform(), sky, mat, {0, 0, dist});
}

void BuildRunner(World& world) {
    GameObject* root = world.CreateObject("DemoRunner");
    auto* runner = root->AddComponent<DemoRunner>();
    auto shirt = MakeMaterial(Rgb(0xff7a2f), "Shirt");
    auto pants = MakeMaterial(Rgb(0x3454a8), "Pants");
    auto skin = MakeMaterial(Rgb(0xf1c79c), "Skin");
    auto cap = MakeMaterial(Rgb(0xd9262c), "Cap");
    auto shoes = MakeMaterial(Rgb(0xf4f4f4), "Shoes");
    Transform* r = root->transform();
    AddRenderer(world, "Torso", r, Meshes::Capsule(0.55f, 1.7f, 12), shirt, {0, 2.15f, 0});
    AddRenderer(world, "Head", r, Meshes::Sphere(0.5f, 10, 14), skin, {0, 3.35f, 0});
    AddRenderer(world, "Cap", r, Meshes::Cylinder(0.52f, 0.25f, 14), cap, {0, 3.7f, 0});
    AddRenderer(world, "Peak", r, Meshes::Box({0.7f, 0.08f, 0.45f}), cap, {0, 3.62f, -0.55f});
    // The pivot sits at the joint and the limb hangs below it, so turning the pivot swings the
    // limb from hip or shoulder and not about its middle.
    auto limb = [&](const char* name, vec3 hip, float len, MaterialPtr mat, MaterialPtr end) {
        GameObject* pivot = world.CreateObject(name, r);
        pivot->transform()->SetLocalPosition(hip);
        AddRenderer(world, "Limb", pivot->transform(), Meshes::Capsule(0.2f, len, 8), mat, {0, -len * 0.5f, 0});
        AddRenderer(world, "End", pivot->transform(), Meshes::Box({0.34f, 0.22f, 0.5f}), end, {0, -len, -0.08f});
        return pivot->transform();
    };
    // A soft dark disc under the feet grounds the figure.
    auto blob = std::make_shared<Texture>();
    blob->width = blob->height = 64;
    blob->rgba.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Distance from the centre of the texture, about 1 at the edge. Alpha falls from
            // nearly 150 to 112 halfway out and to 0 at the rim; in the corners d exceeds 1, and
            // the clamp stops the negative value from wrapping in the byte.
            float d = glm::length(vec2(x - 31.5f, y - 31.5f)) / 32.0f;
            uint8_t* px = &blob->rgba[(y * 64 + x) * 4];
            px[0] = px[1] = px[2] = 20;
            px[3] = static_cast<uint8_t>(150.0f * Mathf::Clamp01(1.0f - d * d));
        }
    auto shade = MakeMaterial(vec4(1.0f), "Shadow");
    shade->texture = blob;
    shade->transparent = true;
    shade->unlit = true;
    runner->shadow = AddRenderer(world, "Shadow", r, Meshes::Quad({2.4f, 2.0f}), shade, {0, 0.42f, 0}, {90, 0, 0})
                         ->transform();
    runner->legL = limb("LegL", {-0.27f, 1.45f, 0}, 1.3f, pants, shoes);
    runner->legR = limb("LegR", {0.27f, 1.45f, 0}, 1.3f, pants, shoes);
    runner->armL = limb("ArmL", {-0.72f, 2.7f, 0}, 1.1f, shirt, skin);
    runner->armR = limb("ArmR", {0.72f, 2.7f, 0}, 1.1f, shirt, skin);
}

} // namespace

void BuildDemoScene(World& world) {
    RenderSettings::fog.enabled = true;
    RenderSettings::fog.start = 45;
    RenderSettings::fog.end = 190;
    // The same colour as the camera's clear colour and the bottom row of the sky, so distant track
    // fades into its background.
    RenderSettings::fog.color = vec3(Rgb(0xd9ecf7));
    RenderSettings::light.direction = {-0.45f, -1.0f, 0.55f};
    RenderSettings::light.color = {1.0f, 0.96f, 0.88f};
    RenderSettings::light.ambient = {0.5f, 0.53f, 0.6f};

    GameObject* camObj = world.CreateObject("Main Camera");
    camObj->transform()->SetPosition({0, 11.5f, -17.5f});
    camObj->transform()->SetEulerAngles({19, 0, 0});
    auto* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 62;
    cam->nearClip = 0.5f;
    cam->farClip = 800;
    cam->clearColor = Rgb(0xd9ecf7);
    camObj->AddComponent<DemoBend>();
    BuildSky(world, cam);

    auto white = MakeMaterial(vec4(1.0f), "VertexColour");
    auto coinMat = MakeMaterial(Rgb(0xffc81e), "Coin");
    coinMat->emission = {0.25f, 0.18f, 0.0f};
    auto postMat = MakeMaterial(Rgb(0x4a4d55), "Post");
    auto red = MakeMaterial(Rgb(0xff3020), "LightRed");
    auto green = MakeMaterial(Rgb(0x30e060), "LightGreen");
    auto yellow = MakeMaterial(Rgb(0xffd020), "LightYellow");
    for (auto& l : {red, green, yellow}) {
        l->unlit = true;
        l->fog = true;
    }

    MeshPtr track = TrackMesh();
    // A fixed seed gives the same layout on each run of a build. The building rows draw from it
    // first, and the lanes and trains take what follows.
    std::mt19937 rng(7);
    std::vector<MeshPtr> buildings;
    for (int i = 0; i < 4; ++i) buildings.push_back(BuildingsMesh(rng));
    MeshPtr barrier = BarrierMesh();
    std::vector<MeshPtr> trains = {TrainMesh(Rgb(0x2f7fd8)), TrainMesh(Rgb(0xf08a24)), TrainMesh(Rgb(0x46b37a))};
    MeshPtr coin = Meshes::Cylinder(0.55f, 0.14f, 16);
    MeshPtr post = Meshes::Box({0.18f, 2.6f, 0.18f});
    MeshPtr bulb = Meshes::Sphere(0.28f, 6, 10);

    GameObject* trackRoot = world.CreateObject("DemoTrack");
    auto* mover = trackRoot->AddComponent<DemoTrack>();
    std::uniform_int_distribution<int> laneOf(-1, 1), kindOf(0, 5);
    for (int s = 0; s < kSegmentCount; ++s) {
        GameObject* seg = world.CreateObject("Segment" + std::to_string(s), trackRoot->transform());
        // The half puts the segment's near edge, not its centre, on a multiple of 30: segment 0
        // covers 0 to 30.
        seg->transform()->SetLocalPosition({0, 0, kSegmentLength * (s + 0.5f)});
        Transform* st = seg->transform();
        AddRenderer(world, "Track", st, track, white, {0, 0, 0});
        AddRenderer(world, "Buildings", st, buildings[s % buildings.size()], white, {0, 0, 0});
        // The segment under the runner stays clear so the start reads well.
        if (s > 0) {
            int trainLane = laneOf(rng);
            int kind = kindOf(rng);
            // kind runs from 0 to 5 and there are three trains, so about half the segments get
            // one. The train's lane is drawn either way and still decides where barrier and coins
            // go.
            if (kind < 3)
                AddRenderer(world, "Train", st, trains[kind], white, {trainLane * kLaneWidth, 0, 2.0f});
            // Picks a lane other than the train's: -1 gives 1, 0 gives -1 and 1 gives 0. As the
            // three lane numbers add up to zero, the free lane is minus the sum of the other two:
            // train 0 and barrier -1 leave lane 1.
            int barrierLane = trainLane == -1 ? 1 : trainLane - 1;
            AddRenderer(world, "Barrier", st, barrier, white, {barrierLane * kLaneWidth, 0, -9.0f});
            int coinLane = -trainLane - barrierLane;  // the lane left free
            for (int c = 0; c < 6; ++c) {
                GameObject* pivot = world.CreateObject("Coin", st);
                pivot->transform()->SetLocalPosition({coinLane * kLaneWidth, 1.2f, -12.0f + c * 2.6f});
                pivot->transform()->SetLocalEulerAngles({0, c * 25.0f, 0});
                // The spin turns the pivot about the up axis, while the child below holds the tilt
                // that stands the coin on edge. With both on one object the two rotations would
                // mix.
                pivot->AddComponent<DemoSpin>()->degreesPerSecond = 160.0f;
                AddRenderer(world, "Face", pivot->transform(), coin, coinMat, {0, 0, 0}, {90, 0, 0});
            }
        }
        for (float side : {-1.0f, 1.0f}) {
            // Posts at -10 and 5 in segments 30 long stand 15 apart, across the joints too.
            for (float z : {-10.0f, 5.0f}) {
                AddRenderer(world, "Post", st, post, postMat, {side * 9.3f, 2.7f, z});
                GameObject* light = AddRenderer(world, "Light", st, bulb, red, {side * 9.3f, 4.1f, z});
                auto* fence = light->AddComponent<ChangeLightFence>();
                fence->lightRed = red;
                fence->lightGreen = green;
                fence->lightYellow = yellow;
                fence->timeChange = {1.5f, 4.0f};
            }
        }
        mover->segments.push_back(st);
    }
    BuildRunner(world);
}
