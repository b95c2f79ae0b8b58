/*
 * Builds the six carry-on models out of coloured primitives and hands them to the registry. Each
 * mesh function draws one shape around its own origin, Template wraps it in an object with a
 * renderer and a single body placement, and BuildCarriedModels publishes the results under one
 * holder. The holder is switched off last, which hides all the templates at once while each keeps
 * its own active flag.
 */
#include "run/CarriedModels.h"

#include "platform/core/GameObject.h"
#include "platform/core/Rendering.h"
#include "platform/core/World.h"
#include "run/ItemAddHero.h"
#include "run/MeshKit.h"
#include "run/ThemeLook.h"
#include "run/characters/CharacterBody.h"
#include "state/Modules.h"
#include "state/SceneReferences.h"

using engine::GameObject;
using engine::vec3;
using MeshColours::C;

namespace {

// Every character wears the shared jointed body, so one attachment code covers them all.
constexpr const char* kBodyCode = "N01";

// The point and angle are relative to the named bone, and one scale serves all three axes. The
// bone name has to match one on the shared body, since the single entry pushed here is the
// template's only placement.
GameObject* Template(engine::World& w, GameObject* holder, const char* name, engine::MeshPtr mesh, const char* bone, vec3 point,
                     float scale, vec3 angle = vec3(0.0f)) {
    GameObject* o = w.CreateObject(name, holder->transform());
    o->AddComponent<engine::MeshRenderer>(std::move(mesh), ThemeLook::SolidMaterial())->castShadow = false;
    o->AddComponent<ItemAddHero>()->setupItem.push_back(SetupItemBody{kBodyCode, bone, point, angle, vec3(scale)});
    return o;
}

// Sizes are for a body one unit tall; each setup scales its model to the runner's build.
engine::MeshPtr Shoe() {
    // All the boxes are centred on x = 0, so the same shape fits the left and the right foot
    // without mirroring.
    return MeshKit::Make([](MeshKit& k) {
        k.Box(vec3(0, 0.03f, 0.03f), vec3(0.13f, 0.09f, 0.24f), C(0.3f, 0.95f, 0.3f));
        k.Box(vec3(0, -0.03f, 0.03f), vec3(0.15f, 0.05f, 0.27f), C(1, 1, 1));
        k.Box(vec3(0, 0.03f, 0.16f), vec3(0.14f, 0.05f, 0.05f), C(1.0f, 0.9f, 0.2f));
    });
}

engine::MeshPtr Magnet() {
    // The prongs point up +y and the bar joins them at the bottom. The template turns the model
    // half a turn about x, so on the hand bone the tips point down -y instead.
    return MeshKit::Make([](MeshKit& k) {
        for (float x : {-0.07f, 0.07f}) {
            k.Box(vec3(x, -0.02f, 0), vec3(0.05f, 0.16f, 0.05f), C(0.95f, 0.15f, 0.15f));
            k.Box(vec3(x, 0.08f, 0), vec3(0.055f, 0.05f, 0.055f), C(0.85f, 0.85f, 0.9f));
        }
        k.Box(vec3(0, -0.11f, 0), vec3(0.2f, 0.05f, 0.05f), C(0.95f, 0.15f, 0.15f));
    });
}

engine::MeshPtr Rocket() {
    return MeshKit::Make([](MeshKit& k) {
        for (float x : {-0.09f, 0.09f}) {
            k.Cylinder(vec3(x, 0, -0.05f), 0.07f, 0.34f, C(0.85f, 0.85f, 0.9f), 10);
            // The tubes are 0.34 long and centred on y = 0, so 0.17 puts each nose cone on its
            // tube's upper end; the flame blobs at -0.22 hang just past the lower end.
            k.Cone(vec3(x, 0.17f, -0.05f), 0.07f, 0.1f, C(0.95f, 0.3f, 0.15f), 10);
            k.Sphere(vec3(x, -0.22f, -0.05f), vec3(0.05f, 0.09f, 0.05f), C(1.0f, 0.65f, 0.1f), 3, 6);
        }
        k.Box(vec3(0, 0, 0.02f), vec3(0.24f, 0.26f, 0.06f), C(0.95f, 0.5f, 0.1f));
    });
}

engine::MeshPtr Hoverbike() {
    return MeshKit::Make([](MeshKit& k) {
        k.Box(vec3(0, 0.12f, 0), vec3(0.28f, 0.12f, 0.9f), C(0.2f, 0.55f, 1.0f));
        k.Box(vec3(0, 0.3f, 0.35f), vec3(0.34f, 0.06f, 0.06f), C(0.2f, 0.2f, 0.25f));
        // Cylinders stand along y by default; the quarter turn about z lays the axis along x, so
        // these two stand as wheels at the front and back.
        for (float z : {-0.38f, 0.38f}) k.Cylinder(vec3(0, 0.02f, z), 0.13f, 0.06f, C(0.35f, 0.95f, 1.0f), 10, vec3(0, 0, 90));
    });
}

engine::MeshPtr Board() {
    return MeshKit::Make([](MeshKit& k) {
        k.Box(vec3(0, 0.02f, 0), vec3(0.36f, 0.04f, 0.95f), C(1.0f, 0.4f, 0.7f));
        // The deck's top is at 0.02 + 0.04 / 2 = 0.04 and the stripe spans 0.039 to 0.051, so it
        // sinks slightly into the deck and no two faces share a plane.
        k.Box(vec3(0, 0.045f, 0), vec3(0.12f, 0.012f, 0.8f), C(1, 1, 1));
        for (float z : {-0.32f, 0.32f}) k.Box(vec3(0, -0.02f, z), vec3(0.3f, 0.03f, 0.12f), C(0.4f, 0.95f, 1.0f));
    });
}

} // namespace

void BuildCarriedModels(engine::World& w, GameObject* sceneRoot) {
    using characters::CharacterBody;
    SceneReferences* refs = SceneReferences::On(sceneRoot);
    GameObject* holder = w.CreateObject("CarriedModels", sceneRoot->transform());
    refs->Publish(&Modules::itemShoeLeft, Template(w, holder, "ShoeLeft", Shoe(), "Foot.L", vec3(0, -0.02f, 0.04f), 1.5f));
    refs->Publish(&Modules::itemShoeRight, Template(w, holder, "ShoeRight", Shoe(), "Foot.R", vec3(0, -0.02f, 0.04f), 1.5f));
    refs->Publish(&Modules::itemMagnet, Template(w, holder, "Magnet", Magnet(), "Hand.R", vec3(0, -0.12f, 0.03f), 2.2f, vec3(180, 0, 0)));
    refs->Publish(&Modules::itemRocket, Template(w, holder, "Rocket", Rocket(), CharacterBody::kBack, vec3(0, 0, -0.1f), 2.0f));
    // The cable item is shown as the hoverbike, so a change to that mesh changes what the cable
    // power-up looks like.
    refs->Publish(&Modules::itemCable, Template(w, holder, "Cable", Hoverbike(), CharacterBody::kBoard, vec3(0, -0.1f, 0), 2.8f));
    refs->Publish(&Modules::itemSkis, Template(w, holder, "Skis", Board(), CharacterBody::kBoard, vec3(0, -0.05f, 0), 2.6f));
    // Templates only: the copies on the runner are what shows.
    holder->SetActive(false);
}
