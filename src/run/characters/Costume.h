#pragma once
// How one character looks on the shared jointed body: the colours of skin, hair and clothes,
// the props worn (cap, backpack, glasses ...) and the body's proportions. Every runner is a
// costume on the same body, so one set of clips animates them all; the runners' costumes are
// listed with the rest of each character in the game's character table.
#include <string>

#include "platform/core/Mathf.h"

namespace characters {

struct BodyShape {
    float height = 2.8f;        // game units from the soles to the top of the head
    float headSize = 1;         // head radius multiplier (cute is big)
    float build = 1;            // girth of torso and limbs
    float shoulderWidth = 1;
    float legLength = 1;
    float belly = 0;            // 0..1, a round tummy (the guard)

    bool operator==(const BodyShape& o) const = default;
};

enum class HairStyle { Ponytail, Short, Spiky, Bun, Buzz };
enum class Headwear { None, Cap, CapBackwards, WideHat, Helmet, Hood, Bandana };

struct Costume {
    std::string name;
    engine::vec4 skin{0.98f, 0.8f, 0.66f, 1};
    engine::vec4 hair{0.35f, 0.2f, 0.12f, 1};
    engine::vec4 shirt{0.95f, 0.45f, 0.4f, 1};
    engine::vec4 pants{0.25f, 0.4f, 0.75f, 1};
    engine::vec4 shoes{0.95f, 0.95f, 0.95f, 1};
    engine::vec4 soles{0.9f, 0.3f, 0.3f, 1};
    engine::vec4 accent{1.0f, 0.82f, 0.2f, 1};   // headwear, backpack, cape, belt, badge
    HairStyle hairStyle = HairStyle::Ponytail;
    Headwear headwear = Headwear::None;
    bool backpack = false;
    bool glasses = false;
    bool headphones = false;
    bool cape = false;
    bool headband = false;
    bool belt = false;
    bool badge = false;
    bool moustache = false;
    bool longSleeves = false;
    bool shorts = false;
    bool gloves = false;        // hands in the accent colour
    BodyShape shape;
};

namespace Costumes {
// The guard who gives chase: taller, broader, in uniform with a cap.
Costume Chaser();
} // namespace Costumes

} // namespace characters
