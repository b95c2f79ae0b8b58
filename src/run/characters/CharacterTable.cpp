/*
 * Turns a constant list of rows into the shared table of runner characters and answers lookups by
 * index or by code. The first call to any lookup builds the table: Build walks kRows in order,
 * numbers each row, copies its plain values and runs its dress function over a default Costume.
 * Later calls read that same table, which is never changed again, so references and pointers into
 * it stay valid while the program runs. Row order is the data's identity: moving or inserting a
 * row changes the codes and indices of those after it.
 */
#include "run/characters/CharacterTable.h"

#include <cstdio>

namespace {

using characters::Costume;
using characters::HairStyle;
using characters::Headwear;
using engine::vec4;

vec4 C(float r, float g, float b) { return {r, g, b, 1}; }

// One character as constant data. Build copies these fields into a CharacterInfo and adds the
// code, which is not written here because it follows from the row's position.
struct Row {
    const char* name;
    int price;
    CharacterCurrency currency;
    bool alwaysOwned;
    int unlockDay;
    int model;
    const char* idle;
    // Changes only what differs from the default Costume, so a field a row leaves out keeps its
    // default. The lambdas capture nothing, which is what lets them convert to a plain function
    // pointer.
    void (*dress)(Costume& c);
};

// name, price, currency, owned without a purchase, daily-bonus day, model, own idle, look.
const Row kRows[] = {
    {"Mira", 0, CharacterCurrency::Coins, true, 0, 0, "idleSpecialSkip",
     [](Costume& c) {
         c.backpack = true;
         c.accent = C(1.0f, 0.8f, 0.15f);
     }},
    {"Super Hero Mira", 10000, CharacterCurrency::Coins, true, 0, 0, "idleSpecialHero",
     [](Costume& c) {
         c.shirt = C(0.2f, 0.4f, 0.95f);
         c.pants = C(0.2f, 0.35f, 0.85f);
         c.shoes = C(0.9f, 0.15f, 0.2f);
         c.soles = C(0.95f, 0.85f, 0.2f);
         c.accent = C(0.9f, 0.15f, 0.2f);
         c.cape = true;
         c.belt = true;
         c.headband = true;
         c.longSleeves = true;
     }},
    {"Police Mira", 500, CharacterCurrency::Keys, false, 0, 0, "idleSpecialSalute",
     [](Costume& c) {
         c.shirt = C(0.22f, 0.35f, 0.65f);
         c.pants = C(0.14f, 0.18f, 0.3f);
         c.shoes = C(0.12f, 0.12f, 0.14f);
         c.soles = C(0.1f, 0.1f, 0.1f);
         c.accent = C(0.14f, 0.18f, 0.32f);
         c.headwear = Headwear::Cap;
         c.badge = true;
         c.belt = true;
         c.hairStyle = HairStyle::Bun;
     }},
    {"Pirate Mira", 50000, CharacterCurrency::Coins, false, 0, 0, "idleSpecialSpyglass",
     [](Costume& c) {
         c.shirt = C(0.96f, 0.94f, 0.88f);
         c.pants = C(0.42f, 0.28f, 0.18f);
         c.shoes = C(0.2f, 0.13f, 0.1f);
         c.soles = C(0.12f, 0.08f, 0.06f);
         c.accent = C(0.85f, 0.12f, 0.15f);
         c.headwear = Headwear::Bandana;
         c.belt = true;
         c.hairStyle = HairStyle::Short;
     }},
    {"Bo", 100000, CharacterCurrency::Coins, true, 0, 1, "idleDance",
     [](Costume& c) {
         c.skin = C(0.78f, 0.55f, 0.38f);
         c.hair = C(0.1f, 0.08f, 0.08f);
         c.shirt = C(0.3f, 0.75f, 0.35f);
         c.pants = C(0.85f, 0.75f, 0.5f);
         c.shoes = C(0.95f, 0.3f, 0.2f);
         c.soles = C(0.95f, 0.95f, 0.95f);
         c.accent = C(1.0f, 0.85f, 0.15f);
         c.hairStyle = HairStyle::Spiky;
         c.headwear = Headwear::CapBackwards;
         c.headphones = true;
         c.shorts = true;
         // Bo has his own proportions as well as colours. A shape field that a row does not set
         // stays at the Costume default.
         c.shape.height = 2.6f;
         c.shape.headSize = 1.08f;
         c.shape.build = 1.1f;
         c.shape.legLength = 0.94f;
     }},
    {"Astronaut Mira", 150000, CharacterCurrency::Coins, false, 7, 0, "idleSpecialFloat",
     [](Costume& c) {
         c.shirt = C(0.95f, 0.95f, 0.97f);
         c.pants = C(0.92f, 0.92f, 0.95f);
         c.shoes = C(0.85f, 0.86f, 0.9f);
         c.soles = C(0.95f, 0.5f, 0.15f);
         c.accent = C(0.95f, 0.5f, 0.15f);
         c.headwear = Headwear::Helmet;
         c.backpack = true;
         c.gloves = true;
         c.longSleeves = true;
         c.belt = true;
         c.shape.build = 1.12f;
     }},
    {"Chemist Mira", 200000, CharacterCurrency::Coins, false, 0, 0, "idleSpecialThink",
     [](Costume& c) {
         c.shirt = C(0.97f, 0.97f, 0.97f);
         c.pants = C(0.5f, 0.3f, 0.65f);
         c.shoes = C(0.35f, 0.3f, 0.4f);
         c.soles = C(0.95f, 0.95f, 0.95f);
         c.accent = C(0.4f, 0.85f, 0.45f);
         c.glasses = true;
         c.longSleeves = true;
         c.hairStyle = HairStyle::Bun;
         c.hair = C(0.75f, 0.3f, 0.15f);
     }},
    {"Doctor Mira", 250000, CharacterCurrency::Coins, false, 0, 0, "idleSpecialThink",
     [](Costume& c) {
         c.shirt = C(0.35f, 0.75f, 0.72f);
         c.pants = C(0.3f, 0.66f, 0.64f);
         c.shoes = C(0.95f, 0.95f, 0.95f);
         c.soles = C(0.35f, 0.75f, 0.72f);
         c.accent = C(0.3f, 0.66f, 0.64f);
         c.headwear = Headwear::Bandana;
         c.hairStyle = HairStyle::Short;
         c.glasses = true;
     }},
    {"Karate Mira", 300000, CharacterCurrency::Coins, false, 0, 0, "idleSpecialKarate",
     [](Costume& c) {
         c.shirt = C(0.97f, 0.97f, 0.95f);
         c.pants = C(0.97f, 0.97f, 0.95f);
         // Bare feet: the shoes copy the skin colour as it stands at this moment. This row leaves
         // the skin at its default; if it ever sets one, that must happen before this line or the
         // feet keep the old tone.
         c.shoes = c.skin;
         c.soles = C(0.9f, 0.72f, 0.6f);
         c.accent = C(0.12f, 0.12f, 0.12f);
         c.belt = true;
         c.headband = true;
         c.longSleeves = true;
         c.hair = C(0.1f, 0.08f, 0.08f);
     }},
    {"Jungle Mira", 350000, CharacterCurrency::Coins, false, 0, 0, "idleSpecialSpyglass",
     [](Costume& c) {
         c.shirt = C(0.8f, 0.72f, 0.48f);
         c.pants = C(0.36f, 0.48f, 0.26f);
         c.shoes = C(0.45f, 0.3f, 0.18f);
         c.soles = C(0.25f, 0.18f, 0.1f);
         c.accent = C(0.7f, 0.6f, 0.38f);
         c.headwear = Headwear::WideHat;
         c.backpack = true;
         c.shorts = true;
     }},
    {"Reo", 400000, CharacterCurrency::Coins, false, 14, 0, "idleSpecialSkip",
     [](Costume& c) {
         c.skin = C(0.96f, 0.82f, 0.7f);
         c.hair = C(0.15f, 0.12f, 0.2f);
         c.shirt = C(0.55f, 0.3f, 0.8f);
         c.pants = C(0.15f, 0.15f, 0.2f);
         c.shoes = C(0.4f, 0.95f, 0.35f);
         c.soles = C(0.15f, 0.15f, 0.15f);
         c.accent = C(0.4f, 0.95f, 0.35f);
         c.hairStyle = HairStyle::Short;
         c.headwear = Headwear::Hood;
         c.headphones = true;
         c.longSleeves = true;
         c.shape.height = 2.9f;
         c.shape.headSize = 0.96f;
         c.shape.legLength = 1.05f;
     }},
};

std::vector<CharacterInfo> Build() {
    std::vector<CharacterInfo> table;
    for (const Row& row : kRows) {
        CharacterInfo info;
        char code[8];
        // The size is read before the row is pushed, hence the + 1: the first row gets "001" and
        // Reo, at index 10, gets "011". Eight chars hold up to seven digits and the terminator.
        std::snprintf(code, sizeof code, "%03d", static_cast<int>(table.size()) + 1);
        info.code = code;
        info.name = row.name;
        info.price = row.price;
        info.currency = row.currency;
        info.alwaysOwned = row.alwaysOwned;
        info.unlockDay = row.unlockDay;
        info.model = row.model;
        info.look.name = row.name;
        // Runs on a fresh default look for each row, so nothing one character sets can leak into
        // the next.
        row.dress(info.look);
        info.idle = row.idle;
        table.push_back(std::move(info));
    }
    return table;
}

} // namespace

// The local static is built once, on first use, and its initialisation is thread-safe by the
// language rules. Callers share it by reference and copy nothing.
const std::vector<CharacterInfo>& CharacterTable::All() {
    static const std::vector<CharacterInfo> table = Build();
    return table;
}

// The range is tested while the index is still signed, so -1 is caught before the cast could make
// it huge. With eleven rows, both -1 and 11 give Mira; this fallback needs the table to have at
// least one row.
const CharacterInfo& CharacterTable::At(int index) {
    const auto& all = All();
    return all[index >= 0 && index < static_cast<int>(all.size()) ? static_cast<size_t>(index) : 0];
}

// Scans in table order for an exact match of the text, so "1" does not find "001". The result
// points into the shared table and must not be deleted.
const CharacterInfo* CharacterTable::Find(std::string_view code) {
    for (const CharacterInfo& c : All())
        if (c.code == code) return &c;
    return nullptr;
}

// Makes a new list on each call, with one entry per character. Repeats are kept, since dropping
// one would shift the later indices: "idleSpecialThink" stands at both 6 and 7.
std::vector<std::string> CharacterTable::Idles() {
    std::vector<std::string> idles;
    for (const CharacterInfo& c : All()) idles.push_back(c.idle);
    return idles;
}
