#pragma once
// The one rule for whether a segment's obstacle or pickup may show as its segment resets, shared
// by BarrierController and ItemInformation: nothing during the first-run guide; everything in
// play; in the menu, at the run start and during a world change only what lies beyond the
// take-off range, so nothing pops up in front of the runner; during the bonus transition the
// same, until the bonus road itself is on; nothing in any other state. During a jetpack or
// hoverbike flight only content made for flying shows (air pickups, obstacles long enough to be
// seen from above).
#include "state/StatusGame.h"

namespace engine {
class GameObject;
}

struct ContentPlacement {
    StatusGame statusGame = StatusGame::play;
    bool guide = false;      // the first-run guide is running
    bool useBonus = false;   // the bonus road is on
    bool flying = false;     // jetpack or hoverbike
    float rangeTakeOff = 0;  // depth the runner covers before a run truly starts

    // The registry's state now.
    static ContentPlacement Now();
    // `nearZ` is the content's near end, in world depth ahead of the runner.
    bool MayAppear(float nearZ, bool madeForFlight) const;

    // Starts what stands in a left-out piece's place: an obstacle, another pickup, or a group of
    // pickups (a coin row) that each decide for themselves. Nothing for nullptr.
    static void StartReplacement(engine::GameObject* other);
};
