#pragma once
// The recurring body poses the character clips are made of: standing, the run cycle, the
// board stance, the jetpack and hoverbike poses, hanging from a balloon, the mid-air
// reach before a landing, and the held-out arm that carries the magnet. Each is a function of
// the body's proportions (and of a cycle phase where it moves), so feet meet the ground on
// any costume.
#include "run/characters/ClipAuthoring.h"

namespace characters::CharacterPoses {

using ClipAuthoring::Pose;

struct RunStyle {
    float stride = 1;     // leg swing
    float arms = 1;       // arm swing
    float lean = 14;      // forward lean of the spine, degrees
    float bounce = 0.05f; // flight height between steps (model metres)
    float elbow = 88;     // elbow bend
};

// Relaxed standing; `t` in seconds drives a slow breath.
Pose Stand(const BodyMetrics& m, float t = 0);
// One run cycle over phase 0..1 (left foot forward at 0.25).
Pose Run(const BodyMetrics& m, float phase, const RunStyle& style = {});
// Riding the board, left foot forward; phase 0..1 sways once.
Pose Board(const BodyMetrics& m, float phase, float crouch = 0.16f);
// Jetpack flight, leaning into the wind; phase 0..1 bobs once.
Pose Jetpack(const BodyMetrics& m, float phase);
// Seated on the hoverbike, hands on the bars; phase 0..1 bobs once.
Pose Hoverbike(const BodyMetrics& m, float phase);
// Hanging from a balloon string with both hands; phase 0..1 swings once.
Pose Hang(const BodyMetrics& m, float phase, float lift = 0.6f);
// In the air reaching down for the ground, arms out for balance.
Pose AirReach(const BodyMetrics& m);
// Falling from height: arms up and flailing a little (phase 0..1), legs ready.
Pose Falling(const BodyMetrics& m, float phase);
// A tight tuck (knees to chest, arms round the shins).
Pose Tuck(const BodyMetrics& m);
// The right arm held out ahead (the magnet is attached to the right hand); `phase` jiggles it.
Pose WithMagnet(const Pose& p, float phase = 0);
// Turns the body and the board together about `pivot` (tricks where the rider stays on).
void TurnWithBoard(Pose& p, engine::vec3 euler, engine::vec3 pivot);
// Height of the board deck above the Board bone, model metres (boards are built to this).
constexpr float kBoardDeck = 0.12f;

} // namespace characters::CharacterPoses
