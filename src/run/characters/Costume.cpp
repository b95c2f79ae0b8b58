#include "run/characters/Costume.h"

#include <array>

using namespace engine;

namespace characters::Costumes {
namespace {

vec4 C(float r, float g, float b) { return {r, g, b, 1}; }

std::array<Costume, 11> MakeRunners() {
    std::array<Costume, 11> r;

    Costume& mira = r[0];
    mira.name = "Mira";
    mira.backpack = true;
    mira.accent = C(1.0f, 0.8f, 0.15f);

    Costume& hero = r[1];
    hero.name = "Super Hero Mira";
    hero.shirt = C(0.2f, 0.4f, 0.95f);
    hero.pants = C(0.2f, 0.35f, 0.85f);
    hero.shoes = C(0.9f, 0.15f, 0.2f);
    hero.soles = C(0.95f, 0.85f, 0.2f);
    hero.accent = C(0.9f, 0.15f, 0.2f);
    hero.cape = true;
    hero.belt = true;
    hero.headband = true;
    hero.longSleeves = true;

    Costume& police = r[2];
    police.name = "Police Mira";
    police.shirt = C(0.22f, 0.35f, 0.65f);
    police.pants = C(0.14f, 0.18f, 0.3f);
    police.shoes = C(0.12f, 0.12f, 0.14f);
    police.soles = C(0.1f, 0.1f, 0.1f);
    police.accent = C(0.14f, 0.18f, 0.32f);
    police.headwear = Headwear::Cap;
    police.badge = true;
    police.belt = true;
    police.hairStyle = HairStyle::Bun;

    Costume& pirate = r[3];
    pirate.name = "Pirate Mira";
    pirate.shirt = C(0.96f, 0.94f, 0.88f);
    pirate.pants = C(0.42f, 0.28f, 0.18f);
    pirate.shoes = C(0.2f, 0.13f, 0.1f);
    pirate.soles = C(0.12f, 0.08f, 0.06f);
    pirate.accent = C(0.85f, 0.12f, 0.15f);
    pirate.headwear = Headwear::Bandana;
    pirate.belt = true;
    pirate.hairStyle = HairStyle::Short;

    Costume& bo = r[4];
    bo.name = "Bo";
    bo.skin = C(0.78f, 0.55f, 0.38f);
    bo.hair = C(0.1f, 0.08f, 0.08f);
    bo.shirt = C(0.3f, 0.75f, 0.35f);
    bo.pants = C(0.85f, 0.75f, 0.5f);
    bo.shoes = C(0.95f, 0.3f, 0.2f);
    bo.soles = C(0.95f, 0.95f, 0.95f);
    bo.accent = C(1.0f, 0.85f, 0.15f);
    bo.hairStyle = HairStyle::Spiky;
    bo.headwear = Headwear::CapBackwards;
    bo.headphones = true;
    bo.shorts = true;
    bo.shape.height = 2.6f;
    bo.shape.headSize = 1.08f;
    bo.shape.build = 1.1f;
    bo.shape.legLength = 0.94f;

    Costume& astro = r[5];
    astro.name = "Astronaut Mira";
    astro.shirt = C(0.95f, 0.95f, 0.97f);
    astro.pants = C(0.92f, 0.92f, 0.95f);
    astro.shoes = C(0.85f, 0.86f, 0.9f);
    astro.soles = C(0.95f, 0.5f, 0.15f);
    astro.accent = C(0.95f, 0.5f, 0.15f);
    astro.headwear = Headwear::Helmet;
    astro.backpack = true;
    astro.gloves = true;
    astro.longSleeves = true;
    astro.belt = true;
    astro.shape.build = 1.12f;

    Costume& chemist = r[6];
    chemist.name = "Chemist Mira";
    chemist.shirt = C(0.97f, 0.97f, 0.97f);
    chemist.pants = C(0.5f, 0.3f, 0.65f);
    chemist.shoes = C(0.35f, 0.3f, 0.4f);
    chemist.soles = C(0.95f, 0.95f, 0.95f);
    chemist.accent = C(0.4f, 0.85f, 0.45f);
    chemist.glasses = true;
    chemist.longSleeves = true;
    chemist.hairStyle = HairStyle::Bun;
    chemist.hair = C(0.75f, 0.3f, 0.15f);

    Costume& doctor = r[7];
    doctor.name = "Doctor Mira";
    doctor.shirt = C(0.35f, 0.75f, 0.72f);
    doctor.pants = C(0.3f, 0.66f, 0.64f);
    doctor.shoes = C(0.95f, 0.95f, 0.95f);
    doctor.soles = C(0.35f, 0.75f, 0.72f);
    doctor.accent = C(0.3f, 0.66f, 0.64f);
    doctor.headwear = Headwear::Bandana;
    doctor.hairStyle = HairStyle::Short;
    doctor.glasses = true;

    Costume& karate = r[8];
    karate.name = "Karate Mira";
    karate.shirt = C(0.97f, 0.97f, 0.95f);
    karate.pants = C(0.97f, 0.97f, 0.95f);
    karate.shoes = karate.skin;
    karate.soles = C(0.9f, 0.72f, 0.6f);
    karate.accent = C(0.12f, 0.12f, 0.12f);
    karate.belt = true;
    karate.headband = true;
    karate.longSleeves = true;
    karate.hair = C(0.1f, 0.08f, 0.08f);

    Costume& jungle = r[9];
    jungle.name = "Jungle Mira";
    jungle.shirt = C(0.8f, 0.72f, 0.48f);
    jungle.pants = C(0.36f, 0.48f, 0.26f);
    jungle.shoes = C(0.45f, 0.3f, 0.18f);
    jungle.soles = C(0.25f, 0.18f, 0.1f);
    jungle.accent = C(0.7f, 0.6f, 0.38f);
    jungle.headwear = Headwear::WideHat;
    jungle.backpack = true;
    jungle.shorts = true;

    Costume& reo = r[10];
    reo.name = "Reo";
    reo.skin = C(0.96f, 0.82f, 0.7f);
    reo.hair = C(0.15f, 0.12f, 0.2f);
    reo.shirt = C(0.55f, 0.3f, 0.8f);
    reo.pants = C(0.15f, 0.15f, 0.2f);
    reo.shoes = C(0.4f, 0.95f, 0.35f);
    reo.soles = C(0.15f, 0.15f, 0.15f);
    reo.accent = C(0.4f, 0.95f, 0.35f);
    reo.hairStyle = HairStyle::Short;
    reo.headwear = Headwear::Hood;
    reo.headphones = true;
    reo.longSleeves = true;
    reo.shape.height = 2.9f;
    reo.shape.headSize = 0.96f;
    reo.shape.legLength = 1.05f;
    return r;
}

const std::array<Costume, 11>& Runners() {
    static const std::array<Costume, 11> r = MakeRunners();
    return r;
}

} // namespace

Costume Runner(int index) {
    if (index < 0 || index >= RunnerCount()) index = 0;
    return Runners()[static_cast<size_t>(index)];
}

int RunnerCount() { return static_cast<int>(Runners().size()); }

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
    g.shape.height = 3.2f;
    g.shape.headSize = 0.9f;
    g.shape.build = 1.35f;
    g.shape.shoulderWidth = 1.2f;
    g.shape.legLength = 0.95f;
    g.shape.belly = 0.7f;
    return g;
}

} // namespace characters::Costumes
