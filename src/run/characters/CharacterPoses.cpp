/*
 * Computes single body poses from a time or cycle phase, as bone angles in degrees plus offsets
 * for the whole body and the board. The cyclic poses turn the phase into sines and cosines, so
 * phase 0 and phase 1 give the same pose and a loop closes. Stand and Board finish by placing the
 * feet and Run by fitting the body to the ground, after the other joints are set. Falling,
 * WithMagnet and TurnWithBoard start from an existing pose and change part of it.
 */
#include "run/characters/CharacterPoses.h"

#include <cmath>

using namespace engine;

namespace characters::CharacterPoses {

using namespace ClipAuthoring;

namespace {
constexpr float kTau = 2 * Mathf::PI;
}

// One breath takes 3 seconds. The pitches from spine to head cancel at rest (1 - 1 + 2 - 2 = 0),
// and at full breath, t = 0.75, they add up to only 0.2 degrees, so the chest moves while the gaze
// stays level.
Pose Stand(const BodyMetrics& m, float t) {
    float breath = std::sin(t * kTau / 3.0f);
    Pose p;
    p.R("Spine", 1 + breath * 0.6f).R("Chest", -1 - breath * 1.2f).R("Neck", 2).R("Head", -2 + breath * 0.8f);
    p.R("UpperArm.L", 2, 0, -9 - breath).R("UpperArm.R", 2, 0, 9 + breath);
    p.R("LowerArm.L", -16, 0, 0).R("LowerArm.R", -16, 0, 0);
    p.R("Hand.L", 0, 0, 4).R("Hand.R", 0, 0, -4);
    p.R("UpperLeg.L", 0, 0, -3).R("UpperLeg.R", 0, 0, 3);
    p.motion.y = -0.015f;
    PlaceFoot(p, m, "L", 0.03f, 0);
    PlaceFoot(p, m, "R", -0.02f, 0);
    p.Add("Foot.L", 0, 0, 3).Add("Foot.R", 0, 0, -3);
    return p;
}

// Left and right use the same curves half a cycle apart. At phase 0.25 with stride 1, s is 1: the
// left thigh is at -48 degrees (forward) and the right at 32 (back).
Pose Run(const BodyMetrics& m, float phase, const RunStyle& st) {
    float a = phase * kTau;
    float s = std::sin(a), c = std::cos(a);
    Pose p;
    // Thighs swing opposite; the swinging leg folds most as it passes under the body.
    float swingL = std::max(0.0f, c), swingR = std::max(0.0f, -c);
    p.R("UpperLeg.L", -8 - 40 * s * st.stride, -4, -2);
    p.R("UpperLeg.R", -8 + 40 * s * st.stride, 4, 2);
    // The swing is clamped at zero first, since pow with a fractional exponent gives NaN for a
    // negative base. At phase 0 the left knee bends 18 + 85 = 103 degrees while the right one
    // bends 30.
    p.R("LowerLeg.L", 18 + 85 * std::pow(swingL, 1.3f) + 12 * std::max(0.0f, -c));
    p.R("LowerLeg.R", 18 + 85 * std::pow(swingR, 1.3f) + 12 * std::max(0.0f, c));
    // Toes point down leaving the ground and lift before touching it.
    p.R("Foot.L", 10 + 25 * std::max(0.0f, std::sin(a - 0.6f)) - 12 * std::max(0.0f, s));
    p.R("Foot.R", 10 + 25 * std::max(0.0f, std::sin(a + Mathf::PI - 0.6f)) - 12 * std::max(0.0f, -s));
    // The yaws from hips to head sum to zero (9 - 4 - 12 + 3 + 4), so the shoulders twist against
    // the hips while the head keeps facing ahead. Changing one factor needs a matching change in
    // another.
    p.R("Hips", 4, 9 * s, 2 * c);
    p.R("Spine", st.lean * 0.6f, -4 * s);
    p.R("Chest", st.lean * 0.4f, -12 * s, -2 * c);
    p.R("Neck", -st.lean * 0.3f, 3 * s);
    p.R("Head", -st.lean * 0.5f, 4 * s);
    // Each arm swings against the leg on its own side: at phase 0.25 the left arm is back at 48
    // degrees while the left thigh is forward.
    p.R("UpperArm.L", 48 * s * st.arms, 8, -14);
    p.R("UpperArm.R", -48 * s * st.arms, -8, 14);
    p.R("LowerArm.L", -st.elbow - 14 * s, 0, 0);
    p.R("LowerArm.R", -st.elbow + 14 * s, 0, 0);
    p.R("Hand.L", 0, 0, 8).R("Hand.R", 0, 0, -8);
    // Comes last because the fit needs the finished leg angles. Squaring s gives two hops per
    // cycle: no lift at phases 0 and 0.5, the full bounce at 0.25 and 0.75.
    GroundFit(p, m, st.bounce * s * s);
    return p;
}

Pose Board(const BodyMetrics& m, float phase, float crouch) {
    float a = phase * kTau;
    float s = std::sin(a);
    Pose p;
    // Turned a quarter towards the right, head looking down the track.
    p.R("Hips", 8, 28, 0);
    p.R("Spine", 10, 6, 0);
    p.R("Chest", 6, 4, -2 * s);
    p.R("Neck", -6, -16);
    p.R("Head", -6, -20 - 3 * s, 3 * s);
    p.R("UpperArm.L", -25, 0, -48 - 6 * s);
    p.R("UpperArm.R", 28, 0, 46 - 6 * s);
    p.R("LowerArm.L", -28).R("LowerArm.R", -24);
    p.R("Hand.L", 0, 0, -10).R("Hand.R", 0, 0, 10);
    p.R("UpperLeg.L", 0, 0, -6).R("UpperLeg.R", 0, 0, 6);
    p.rot["Motion"] = vec3(0, 0, 4 * s);
    p.motion = vec3(0.02f * s, -crouch, 0);
    p.board = vec3(0, 0.015f * std::sin(2 * a), 0);
    p.rot["Board"] = vec3(0, 0, 3.5f * s);
    // Placed after the crouch and the hip turn are in the pose. The feet stand 0.2 in front of and
    // behind the centre at deck height, and the Add below turns them on from there.
    PlaceFoot(p, m, "L", 0.2f, kBoardDeck);
    PlaceFoot(p, m, "R", -0.2f, kBoardDeck);
    p.Add("Foot.L", 0, -20, 6).Add("Foot.R", 0, -25, -6);
    return p;
}

Pose Jetpack(const BodyMetrics& m, float phase) {
    float a = phase * kTau;
    float s = std::sin(a);
    Pose p;
    PivotTurn(p, {32, 0, 2 * s}, {0, 1.0f, 0});
    // Added rather than assigned, so the offset from turning about the pivot at 1 metre survives
    // the bob.
    p.motion.y += 0.05f * s;
    p.R("Hips", 0).R("Spine", 4).R("Chest", 2);
    // Looks up against the lean: 32 + 4 + 2 - 14 - 20 leaves the head pitched only about 4
    // degrees.
    p.R("Neck", -14).R("Head", -20, 0, -2 * s);
    // Hands on the shoulder straps, elbows out.
    p.R("UpperArm.L", -28, 0, -32).R("UpperArm.R", -28, 0, 32);
    p.R("LowerArm.L", -118, -20, 0).R("LowerArm.R", -118, 20, 0);
    p.R("UpperLeg.L", 14 + 8 * s, 0, -4).R("UpperLeg.R", 10 - 8 * s, 0, 4);
    p.R("LowerLeg.L", 30 - 10 * s).R("LowerLeg.R", 42 + 10 * s);
    p.R("Foot.L", 30).R("Foot.R", 34);
    return p;
}

Pose Hoverbike(const BodyMetrics& m, float phase) {
    float a = phase * kTau;
    float s = std::sin(a);
    Pose p;
    // The hoverbike prop hangs from the Motion bone too, so this drop and bob carry rider and bike
    // together and the seat stays under the hips.
    p.motion = vec3(0, -0.28f + 0.025f * s, 0);
    p.R("Hips", 6).R("Spine", 16).R("Chest", 10, 0, 1.5f * s);
    p.R("Neck", -12).R("Head", -14 + 2 * s);
    p.R("UpperArm.L", -62, 0, -12).R("UpperArm.R", -62, 0, 12);
    p.R("LowerArm.L", -28).R("LowerArm.R", -28);
    p.R("Hand.L", 0, 0, 10).R("Hand.R", 0, 0, -10);
    p.R("UpperLeg.L", -80, 0, -10).R("UpperLeg.R", -80, 0, 10);
    p.R("LowerLeg.L", 84).R("LowerLeg.R", 84);
    p.R("Foot.L", -6).R("Foot.R", -6);
    return p;
}

Pose Hang(const BodyMetrics& m, float phase, float lift) {
    float a = phase * kTau;
    float s = std::sin(a), c = std::cos(a);
    Pose p;
    p.motion = vec3(0, lift, 0);
    p.rot["Motion"] = vec3(3 * s, 5 * c, 4 * s);
    p.R("Spine", -4).R("Chest", -4).R("Neck", -6).R("Head", -14, 8 * c);
    // With the spine and chest at -4 each, -172 brings the upper arms to -180, straight overhead.
    p.R("UpperArm.L", -172, 0, -6).R("UpperArm.R", -172, 0, 6);
    p.R("LowerArm.L", -6).R("LowerArm.R", -6);
    p.R("UpperLeg.L", -12 - 14 * s, 0, -5).R("UpperLeg.R", -12 + 14 * s, 0, 5);
    p.R("LowerLeg.L", 28 + 18 * std::max(0.0f, s)).R("LowerLeg.R", 28 + 18 * std::max(0.0f, -s));
    p.R("Foot.L", 30).R("Foot.R", 30);
    return p;
}

Pose AirReach(const BodyMetrics& m) {
    Pose p;
    p.R("Spine", 6).R("Chest", 2).R("Neck", 2).R("Head", 4);
    p.R("UpperArm.L", -30, 0, -62).R("UpperArm.R", -20, 0, 58);
    p.R("LowerArm.L", -30).R("LowerArm.R", -36);
    p.R("UpperLeg.L", -32, 0, -4).R("UpperLeg.R", -6, 0, 4);
    p.R("LowerLeg.L", 38).R("LowerLeg.R", 52);
    p.R("Foot.L", 10).R("Foot.R", 18);
    return p;
}

Pose Falling(const BodyMetrics& m, float phase) {
    float a = phase * kTau;
    float s = std::sin(a);
    Pose p = AirReach(m);
    // Both rolls shift by the same signed amount, so the arms seesaw: at s = 1 the left is at -126
    // and the right at 110. Spine, chest and legs stay as AirReach set them.
    p.R("UpperArm.L", -40 + 10 * s, 0, -118 - 8 * s).R("UpperArm.R", -40 - 10 * s, 0, 118 - 8 * s);
    p.R("LowerArm.L", -22).R("LowerArm.R", -22);
    p.R("Head", 12).R("Neck", 6);
    return p;
}

Pose Tuck(const BodyMetrics& m) {
    Pose p;
    p.R("Spine", 24).R("Chest", 18).R("Neck", 8).R("Head", 12);
    p.R("UpperLeg.L", -115, 0, -6).R("UpperLeg.R", -115, 0, 6);
    p.R("LowerLeg.L", 135).R("LowerLeg.R", 135);
    p.R("Foot.L", 20).R("Foot.R", 20);
    p.R("UpperArm.L", -62, 0, -16).R("UpperArm.R", -62, 0, 16);
    p.R("LowerArm.L", -72, -20, 0).R("LowerArm.R", -72, 20, 0);
    return p;
}

Pose WithMagnet(const Pose& base, float phase) {
    Pose p = base;
    float j = std::sin(phase * kTau);
    // The arm points ahead whatever the chest does, so undo part of the chest's turn.
    vec3 chest = base.Get("Chest") + base.Get("Spine");
    // In a run with lean 14 the spine and chest pitch add up to 14, so the arm gets -96 and stays
    // at -82 relative to the hips. Only half of the yaw is undone, so the arm still follows the
    // twist a little.
    p.R("UpperArm.R", -82 - chest.x + 3 * j, -chest.y * 0.5f, 12 - chest.z);
    p.R("LowerArm.R", -14);
    p.R("Hand.R", 0, 0, 0);
    return p;
}

void TurnWithBoard(Pose& p, vec3 euler, vec3 pivot) {
    PivotTurn(p, euler, pivot);
    quat q = Mathf::EulerToQuat(euler);
    // The board turns about the same point; its own lift (a jump) stays where the pose put it.
    p.board = pivot - q * pivot + q * p.board;
    p.rot["Board"] = euler + p.Get("Board");
}

} // namespace characters::CharacterPoses
