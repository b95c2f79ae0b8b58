/*
 * Builds the things a character carries or rides as single meshes made of coloured spheres, boxes
 * and cylinders, and hangs them on the skeleton. Attach asks BoneFor which bone a prop belongs to,
 * finds it, and gives a new child object there the mesh from Build. Coordinates in Build are
 * therefore relative to that bone, and the poses in CharacterPoses must agree with them.
 */
#include "run/characters/CharacterProps.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Rendering.h"
#include "platform/core/World.h"
#include "run/characters/CharacterPoses.h"

using namespace engine;

namespace characters::CharacterProps {
namespace {

// Scales first, then rotates, then moves, so size is measured along the part's own axes before it
// is tilted.
mat4 Place(vec3 pos, vec3 euler, vec3 size) {
    return glm::translate(mat4(1.0f), pos) * glm::mat4_cast(Mathf::EulerToQuat(euler)) * glm::scale(mat4(1.0f), size);
}
// The shared sphere has a diameter of 1, so size is the full extent on each axis, not a radius.
// Block and Tube work the same way with unit shapes.
void Ball(Mesh& m, vec3 pos, vec3 size, vec4 c, vec3 e = vec3(0.0f)) {
    static MeshPtr s = Meshes::Sphere(0.5f, 10, 16);
    m.Append(*s, Place(pos, e, size), c);
}
void Block(Mesh& m, vec3 pos, vec3 size, vec4 c, vec3 e = vec3(0.0f)) {
    static MeshPtr b = Meshes::Box(vec3(1.0f));
    m.Append(*b, Place(pos, e, size), c);
}
void Tube(Mesh& m, vec3 pos, vec3 size, vec4 c, vec3 e = vec3(0.0f)) {
    static MeshPtr t = Meshes::Cylinder(0.5f, 1.0f, 16);
    m.Append(*t, Place(pos, e, size), c);
}

vec4 Rgb(float r, float g, float b) { return {r, g, b, 1}; }

} // namespace

const char* BoneFor(CharacterProp prop) {
    switch (prop) {
    case CharacterProp::Board: return CharacterBody::kBoard;
    case CharacterProp::Jetpack: return CharacterBody::kBack;
    case CharacterProp::Hoverbike: return CharacterBody::kMotion;
    case CharacterProp::Magnet:
    case CharacterProp::Balloon: return "Hand.R";
    }
    // Reached only by a value outside the cases above.
    return CharacterBody::kRig;
}

MeshPtr Build(CharacterProp prop, const BodyMetrics* metrics, vec4 tint) {
    auto m = std::make_shared<Mesh>();
    // Without metrics the reference proportions are used. Only the hoverbike reads them.
    BodyMetrics bm = metrics ? *metrics : BodyMetrics{};
    switch (prop) {
    case CharacterProp::Board: {
        float deck = CharacterPoses::kBoardDeck;
        // A rounded deck with a glowing underside: it hovers, it does not roll.
        Ball(*m, {0, deck - 0.05f, 0}, {0.66f, 0.1f, 1.6f}, tint);
        Ball(*m, {0, deck - 0.005f, 0}, {0.56f, 0.025f, 1.42f}, Rgb(0.15f, 0.15f, 0.2f));
        Ball(*m, {0, deck - 0.06f, 0}, {0.7f, 0.05f, 1.64f}, Rgb(1.0f, 1.0f, 1.0f));
        for (float z : {0.5f, -0.5f}) {
            Ball(*m, {0, deck - 0.11f, z}, {0.34f, 0.06f, 0.34f}, Rgb(0.55f, 1.0f, 1.0f));
            Ball(*m, {0, deck - 0.13f, z}, {0.2f, 0.04f, 0.2f}, Rgb(1.0f, 1.0f, 1.0f));
        }
        Block(*m, {0, deck - 0.02f, -0.78f}, {0.03f, 0.18f, 0.14f}, tint, {30, 0, 0});
        break;
    }
    case CharacterProp::Jetpack: {
        vec4 body = Rgb(0.85f, 0.2f, 0.2f), metal = Rgb(0.75f, 0.76f, 0.8f), flame = Rgb(1.0f, 0.75f, 0.2f);
        Block(*m, {0, 0, -0.07f}, {0.2f, 0.3f, 0.12f}, metal);
        for (float s : {-1.0f, 1.0f}) {
            // The body faces +z, so negative z puts the tanks behind the back. Each 0.42 tube ends
            // at 0.21, where the ball below rounds it off, and the nozzle overlaps its lower end
            // by 0.01 to leave no gap.
            Tube(*m, {s * 0.13f, 0.0f, -0.12f}, {0.16f, 0.42f, 0.16f}, body);
            Ball(*m, {s * 0.13f, 0.21f, -0.12f}, {0.16f, 0.12f, 0.16f}, body);
            Tube(*m, {s * 0.13f, -0.25f, -0.12f}, {0.12f, 0.1f, 0.12f}, metal);
            Ball(*m, {s * 0.13f, -0.36f, -0.12f}, {0.1f, 0.2f, 0.1f}, flame);
        }
        break;
    }
    case CharacterProp::Hoverbike: {
        vec4 body = tint, dark = Rgb(0.15f, 0.16f, 0.2f), glow = Rgb(0.6f, 1.0f, 1.0f);
        // Follows the hip height so the bike suits longer or shorter legs: 0.83 + 0.04 - 0.12
        // gives 0.75 for the reference body.
        float seat = bm.hipY + 0.04f - 0.12f;
        Ball(*m, {0, seat - 0.14f, 0.05f}, {0.42f, 0.3f, 1.5f}, body);
        Ball(*m, {0, seat - 0.02f, -0.15f}, {0.3f, 0.1f, 0.55f}, dark);
        Ball(*m, {0, seat + 0.1f, 0.55f}, {0.3f, 0.3f, 0.4f}, body, {-20, 0, 0});
        // The cylinder stands along y; the 90 degree roll lays it across the bike as a handlebar.
        Tube(*m, {0, seat + 0.3f, 0.58f}, {0.05f, 0.5f, 0.05f}, dark, {0, 0, 90});
        for (float s : {-1.0f, 1.0f}) {
            Ball(*m, {s * 0.26f, seat - 0.3f, 0.05f}, {0.16f, 0.16f, 1.1f}, dark);
            Ball(*m, {s * 0.26f, seat - 0.36f, 0.05f}, {0.12f, 0.06f, 0.9f}, glow);
        }
        break;
    }
    case CharacterProp::Magnet: {
        vec4 red = Rgb(0.9f, 0.15f, 0.15f), tip = Rgb(0.85f, 0.87f, 0.9f);
        // A horseshoe held out of the fist, opening along the arm (the hand's -y).
        Block(*m, {0, -0.1f, 0.02f}, {0.24f, 0.075f, 0.075f}, red);
        for (float s : {-1.0f, 1.0f}) {
            Block(*m, {s * 0.085f, -0.21f, 0.02f}, {0.075f, 0.2f, 0.075f}, red);
            // Slightly thicker than the prong and overlapping its end by 0.005, so the tip
            // encloses it and no faces coincide.
            Block(*m, {s * 0.085f, -0.34f, 0.02f}, {0.08f, 0.07f, 0.08f}, tip);
        }
        break;
    }
    case CharacterProp::Balloon: {
        // The hand's -y points up while hanging: the string runs that way.
        Tube(*m, {0, -0.9f, 0}, {0.012f, 1.7f, 0.012f}, Rgb(0.95f, 0.95f, 0.95f));
        const vec4 colours[] = {tint, Rgb(1.0f, 0.35f, 0.45f), Rgb(1.0f, 0.85f, 0.2f), Rgb(0.45f, 0.9f, 0.4f)};
        const vec3 at[] = {{0, -2.05f, 0}, {-0.3f, -1.9f, 0.1f}, {0.3f, -1.92f, -0.05f}, {0.02f, -1.85f, 0.32f}};
        // Colours and positions pair up by index, so both arrays need four entries; the tint goes
        // to the balloon on the string.
        for (int i = 0; i < 4; ++i) Ball(*m, at[i], {0.5f, 0.6f, 0.5f}, colours[i]);
        break;
    }
    }
    return m;
}

// Returns null, with nothing created, if the bone is missing. An object without a CharacterBody is
// searched by bone name instead and gets reference proportions. The mesh is built from the metrics
// of this moment, so a later Dress does not resize it.
GameObject* Attach(GameObject& character, CharacterProp prop, const std::string& name, vec4 tint) {
    auto* body = character.GetComponent<CharacterBody>();
    Transform* bone = body ? body->Bone(BoneFor(prop)) : character.transform()->FindDeep(BoneFor(prop));
    if (!bone) return nullptr;
    // Indexed by the enum's value, so the names must keep the order of CharacterProp.
    static const char* names[] = {"Skis", "Rocket", "Cable", "Magnet", "Balloon"};
    GameObject* go = character.world().CreateObject(name.empty() ? names[static_cast<int>(prop)] : name, bone);
    // The material is white so that the colours stored in the mesh show unaltered.
    auto* r = go->AddComponent<MeshRenderer>(Build(prop, body ? &body->metrics() : nullptr, tint), MakeMaterial(vec4(1.0f), "Prop"));
    r->castShadow = false;
    return go;
}

} // namespace characters::CharacterProps
