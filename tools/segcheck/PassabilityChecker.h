#pragma once
// Proves segment designs passable. The model walks a design in fixed time steps at a given game
// speed and keeps, at each depth, the set of runner states that have not hit anything: running
// in a lane, in a jump, in a roll, changing lanes (both lanes held for the whole change), up a
// ramp, on a train roof, or dropping off its far end. A design is passable from a lane when some
// path reaches its far end; a join of two designs is sound when the second is passable from
// every lane the first can be left in. Moving trains count where the runner meets them, which
// for a train that starts when it comes within range does not depend on the game speed.
//
// The model is stricter than the game (no lane change in the air, no jumping onto a ramp, a
// lane change holds both lanes for longer than it takes), so whatever it accepts can be run.
#include <string>
#include <vector>

#include "run/RunTuning.h"
#include "run/SegmentDesign.h"
#include "run/SegmentLibrary.h"

struct CheckModel {
    RunnerTimings runner;
    float numEditSpeed = 50;          // world units per second per unit of game speed
    float rangeRunObj = 100;          // moving trains start when their near end is this close
    float fixedStepsPerSecond = 50;   // moving trains move this many times a second
    float dt = 1.0f / 60.0f;

    static CheckModel FromTuning(const RunTuning& t);
};

struct DesignCheck {
    bool passable = false;            // from every lane
    bool fromLane[3] = {false, false, false};   // index lane + 1
    bool exitLane[3] = {false, false, false};   // running in that lane at the far end
    std::string problem;              // first failure, with the depth reached
};

// One design at one game speed; every mix of its chance obstacles is tried and the result is
// what holds for all of them.
DesignCheck CheckDesign(const SegmentDesign& design, const CheckModel& model, float speedGame);

struct LibraryCheck {
    bool ok = true;
    int designs = 0;
    int joins = 0;
    std::vector<std::string> problems;
};

// Every design of the library at `speeds`, and every join the scene lists can make (each
// position with its alternatives, the list wrapping to its start, and the guide's loop over the
// first `guideLoop` codes of each normal scene). In every normal scene each alternative must have
// a free copy whenever its position is laid (`guideLoop` is also the number of live segments),
// and a loop of the list must last `minLoopSeconds` at the first of `speeds` (0: not checked).
LibraryCheck CheckLibrary(const SegmentLibrary& library, const CheckModel& model, const std::vector<float>& speeds, int guideLoop = 4,
                          float minLoopSeconds = 0);
