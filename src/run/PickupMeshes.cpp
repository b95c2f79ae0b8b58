// The models of coins and pickups: one mesh per kind for the whole game (pickups look the same in
// every theme), spun in place by the pickup itself.
#include <map>
#include <mutex>

#include "run/MeshKit.h"
#include "run/ThemeLook.h"
#include "state/TypeItems.h"

using engine::MeshPtr;
using engine::vec3;
using MeshColours::C;

// The static local is built on the first call, which C++ makes thread-safe, and later calls share
// that mesh. The quarter turn about x points the flat faces along z.
MeshPtr ThemeLook::CoinMesh() {
    static MeshPtr m = MeshKit::Make([](MeshKit& k) {
        k.Cylinder(vec3(0), 0.55f, 0.16f, C(1, 1, 1), 14, vec3(90, 0, 0));
        // The inner disc is narrower but deeper than the rim, 0.2 against 0.16, so it stands out
        // as a raised centre instead of lying hidden inside.
        k.Cylinder(vec3(0, 0, -0.02f), 0.36f, 0.2f, C(1.0f, 0.9f, 0.55f), 10, vec3(90, 0, 0));
    });
    return m;
}

// Builds the mesh of a kind on its first request and returns the cached one afterwards. The lock
// is held during the build as well, so two threads cannot build the same kind twice. The builder
// must not call PickupMesh itself, because std::mutex is not recursive and the call would
// deadlock.
MeshPtr ThemeLook::PickupMesh(int typeItem) {
    static std::mutex mutex;
    static std::map<int, MeshPtr> cache;
    std::lock_guard lock(mutex);
    // The lookup inserts an empty entry for a new kind, and the reference lets the assignment
    // below fill it in place without a second search.
    MeshPtr& m = cache[typeItem];
    if (m) return m;
    auto t = static_cast<TypeItems>(typeItem);
    m = MeshKit::Make([&](MeshKit& k) {
        switch (t) {
        case TypeItems::key: k.Sphere(vec3(0), vec3(0.55f, 0.8f, 0.55f), C(0.3f, 0.9f, 1.0f), 2, 4); break;
        case TypeItems::magnet:
            // Two arms with pale tips, joined by the bar below. The arms are centred at 0.45 and
            // 0.3 wide, so their outer edges lie at 0.6, exactly the half width of the 1.2 bar.
            // Change one of these numbers and the others must follow.
            for (float x : {-0.45f, 0.45f}) {
                k.Box(vec3(x, 0.1f, 0), vec3(0.3f, 0.9f, 0.3f), C(0.9f, 0.15f, 0.15f));
                k.Box(vec3(x, 0.65f, 0), vec3(0.32f, 0.25f, 0.32f), C(0.85f, 0.85f, 0.9f));
            }
            k.Box(vec3(0, -0.4f, 0), vec3(1.2f, 0.3f, 0.3f), C(0.9f, 0.15f, 0.15f));
            break;
        case TypeItems::jetpack:
            for (float x : {-0.3f, 0.3f}) k.Cylinder(vec3(x, 0, 0), 0.25f, 1.0f, C(0.8f, 0.8f, 0.85f), 8);
            k.Box(vec3(0, 0, 0.2f), vec3(0.8f, 0.8f, 0.2f), C(0.95f, 0.5f, 0.1f));
            for (float x : {-0.3f, 0.3f}) k.Sphere(vec3(x, -0.6f, 0), vec3(0.15f, 0.22f, 0.15f), C(1.0f, 0.6f, 0.1f), 3, 6);
            break;
        case TypeItems::sneaker:
            k.Box(vec3(0, 0, 0), vec3(0.5f, 0.35f, 1.0f), C(0.3f, 0.85f, 0.3f));
            k.Box(vec3(0, 0.3f, -0.25f), vec3(0.5f, 0.4f, 0.5f), C(0.3f, 0.85f, 0.3f));
            // The sole is 0.05 wider and longer than the shoe, so a white rim of 0.025 shows on
            // each side.
            k.Box(vec3(0, -0.22f, 0), vec3(0.55f, 0.12f, 1.05f), C(1, 1, 1));
            break;
        case TypeItems::xpoint:
            // Two equal bars turned 45 degrees either way about z cross at the centre and form an
            // X.
            k.Box(vec3(0), vec3(1.1f, 0.28f, 0.25f), C(0.7f, 0.3f, 0.95f), vec3(0, 0, 45));
            k.Box(vec3(0), vec3(1.1f, 0.28f, 0.25f), C(0.7f, 0.3f, 0.95f), vec3(0, 0, -45));
            break;
        case TypeItems::hoverboard: k.Box(vec3(0), vec3(0.6f, 0.12f, 1.6f), C(1.0f, 0.4f, 0.7f)); break;
        case TypeItems::mysteryBox:
        case TypeItems::boxBonus:
            k.Box(vec3(0), vec3(1.0f, 0.8f, 0.8f), C(0.6f, 0.38f, 0.2f));
            // The bands are 0.04 larger than the box across its width and depth, so they stand
            // 0.02 proud. At equal size the faces would coincide and flicker.
            k.Box(vec3(0, 0.1f, 0), vec3(1.04f, 0.15f, 0.84f), C(1.0f, 0.8f, 0.2f));
            k.Box(vec3(0, 0.1f, 0), vec3(0.15f, 0.84f, 0.84f), C(1.0f, 0.8f, 0.2f));
            break;
        case TypeItems::headStart:
        case TypeItems::hoverbike:
            k.Box(vec3(0, 0.1f, 0), vec3(0.4f, 0.3f, 1.2f), C(0.2f, 0.6f, 1.0f));
            // The quarter turn about z lays each wheel's axis across the bike, whose length runs
            // along z.
            for (float z : {-0.5f, 0.5f}) k.Cylinder(vec3(0, -0.2f, z), 0.25f, 0.15f, C(0.2f, 0.2f, 0.2f), 8, vec3(0, 0, 90));
            break;
        case TypeItems::scoreBooster: k.Cylinder(vec3(0), 0.4f, 0.9f, C(1.0f, 0.7f, 0.1f), 10); break;
        case TypeItems::teleport:
            k.Sphere(vec3(0, 0.3f, 0), vec3(0.55f, 0.65f, 0.55f), C(1.0f, 0.3f, 0.4f), 5, 10);
            // The string reaches from -1.0 to -0.2 and the balloon's lowest point is 0.3 - 0.65 =
            // -0.35, so the two overlap and no gap shows.
            k.Box(vec3(0, -0.6f, 0), vec3(0.05f, 0.8f, 0.05f), C(0.9f, 0.9f, 0.9f));
            break;
        case TypeItems::trampoline:
            k.Cylinder(vec3(0), 0.8f, 0.15f, C(0.2f, 0.5f, 1.0f), 12);
            for (float x : {-0.6f, 0.6f}) k.Box(vec3(x, -0.3f, 0), vec3(0.1f, 0.5f, 0.1f), C(0.3f, 0.3f, 0.3f));
            break;
        case TypeItems::roadBonus: k.Wedge(vec3(0), vec3(1.0f, 0.6f, 1.2f), C(1.0f, 0.8f, 0.2f)); break;
        case TypeItems::missions: k.Box(vec3(0), vec3(0.7f), C(0.3f, 0.85f, 0.45f)); break;
        case TypeItems::challenge: k.Box(vec3(0), vec3(0.8f, 0.8f, 0.25f), C(0.6f, 0.4f, 0.95f)); break;
        case TypeItems::juice: k.Cylinder(vec3(0), 0.3f, 0.8f, C(1.0f, 0.6f, 0.1f), 8); break;
        case TypeItems::corn: k.Sphere(vec3(0), vec3(0.3f, 0.55f, 0.3f), C(1.0f, 0.85f, 0.2f), 4, 8); break;
        case TypeItems::donut: k.Cylinder(vec3(0), 0.5f, 0.25f, C(0.95f, 0.55f, 0.7f), 10, vec3(90, 0, 0)); break;
        case TypeItems::Burger:
            k.Cylinder(vec3(0, 0.15f, 0), 0.5f, 0.25f, C(0.9f, 0.65f, 0.3f), 10);
            k.Cylinder(vec3(0, -0.1f, 0), 0.52f, 0.15f, C(0.45f, 0.25f, 0.15f), 10);
            break;
        // Three sides turn the cone into a flat triangular slice.
        case TypeItems::pizza: k.Cone(vec3(0, -0.1f, 0), 0.6f, 0.2f, C(1.0f, 0.75f, 0.3f), 3); break;
        case TypeItems::Apple: k.Sphere(vec3(0), vec3(0.45f), C(0.9f, 0.15f, 0.15f), 5, 8); break;
        case TypeItems::IceCream:
            k.Cylinder(vec3(0, -0.2f, 0), 0.22f, 0.8f, C(0.9f, 0.7f, 0.45f), 8);
            k.Sphere(vec3(0, 0.35f, 0), vec3(0.35f), C(1.0f, 0.85f, 0.9f), 4, 8);
            break;
        default: break;  // markers and coins: nothing to show here
        }
    });
    return m;
}
