/*
 * Builds the guard's look by overwriting fields of a default Costume and returns it by value, so a
 * caller may alter its own copy.
 */
#include "run/characters/Costume.h"

#include <array>

using namespace engine;

namespace characters::Costumes {
namespace {

vec4 C(float r, float g, float b) { return {r, g, b, 1}; }

} // namespace

Costume Chaser() {
    Costume g;
    g.name = "Guard";
    g.skin = C(0.9f, 0.68f, 0.52f);
    g.hair = C(0.25f, 0.2f, 0.18f);
    g.shirt = C(0.22f, 0.32f, 0.58f);
    g.pants = C(0.16f, 0.2f, 0.34f);
    g.shoes = C(0.1f, 0.1f, 0.12f);
    g.soles = C(0.08f, 0.08f, 0.08f);
    g.accent = C(0.15f, 0.19f, 0.34f);
    g.hairStyle = HairStyle::Buzz;
    g.headwear = Headwear::Cap;
    g.badge = true;
    g.belt = true;
    g.moustache = true;
    // At 3.2 the guard is set taller than Bo at 2.6 and Reo at 2.9.
    g.shape.height = 3.2f;
    g.shape.headSize = 0.9f;
    g.shape.build = 1.35f;
    g.shape.shoulderWidth = 1.2f;
    g.shape.legLength = 0.95f;
    g.shape.belly = 0.7f;
    return g;
}

} // namespace characters::Costumes
