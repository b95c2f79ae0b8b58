// The runner off the track: menu idles (each starts and ends standing, so one can follow
// another), the characters' own special idles, cheers, the startled start and the revive.
#include <cmath>

#include "run/characters/ClipSets.h"

using namespace engine;

namespace characters::ClipSets {

using namespace ClipAuthoring;
using namespace CharacterPoses;

namespace {

// One turn in radians: sin(t * kTau / P) repeats every P seconds. A loop closes cleanly when its
// length is a whole number of periods, so change a period and its clip length together.
constexpr float kTau = 2 * Mathf::PI;

// Takes over the clip pointer by move and appends it with its playing speed, so entries land in
// `out` in call order.
void Put(std::vector<ClipInfo>& out, AnimationClipPtr c, float speed) { out.push_back({std::move(c), speed}); }

// 0 at both ends of the clip, 1 in between, with `ramp` seconds of easing at each end.
float Hold(float t, float length, float ramp) { return Smooth(Span(t, 0, ramp)) * (1 - Smooth(Span(t, length - ramp, length))); }

// An idle that starts and ends on Stand: the body of `fn` is weighted in by Hold.
PoseFn Idle(const BodyMetrics& m, float length, float ramp, std::function<Pose(float)> fn) {
    // `m` is held by reference, so the returned function must not outlive the caller's metrics;
    // the numbers and `fn` are copies. The weight is 0 at t = 0 and at t = length, which leaves
    // plain Stand there whatever `fn` returns. With length 3 and ramp 0.4 the body has full weight
    // from 0.4 to 2.6 s.
    return [&m, length, ramp, fn](float t) { return Mix(Stand(m, t), fn(t), Hold(t, length, ramp)); };
}

} // namespace

// Clips come either from functions of time, usually weighted by Idle, or from Timelines of key
// poses. The key pose `crouch` feeds both happyJump and ohNoMenu, so altering it changes both.
void AddRunnerMenu(std::vector<ClipInfo>& out, const BodyMetrics& m) {
    const WrapMode loop = WrapMode::Loop, once = WrapMode::Once;

    // Not wrapped in Idle: the sways added here have the clip's own 3 s period, so the loop closes
    // on them without a fade to Stand.
    Put(out, Bake("idleMenu", 3.0f, loop,
                  [&m](float t) {
                      float s = std::sin(t * kTau / 3.0f);
                      Pose p = Stand(m, t);
                      p.motion.x = 0.015f * s;
                      // The spine rolls by the opposite of the hips, so the chest stays level
                      // while the hips shift. The head's roll runs 1 radian ahead and is already
                      // at 3 * sin(1), about 2.5 degrees, at t = 0.
                      p.Add("Hips", 0, 0, 2 * s).Add("Spine", 0, 0, -2 * s).Add("Head", 0, 4 * s, 3 * std::sin(t * kTau / 3.0f + 1));
                      return p;
                  }),
        1.0f);

    Put(out, Bake("idleWave", 3.0f, loop, Idle(m, 3.0f, 0.4f, [&m](float t) {
                      Pose p = Stand(m, t);
                      // Half a second per wave, six in the clip. The forearm term 30 * wave - 20
                      // swings between -50 and 10.
                      float wave = std::sin(t * kTau / 0.5f);
                      p.R("UpperArm.R", -10, 0, 150).R("LowerArm.R", -10, 0, 30 * wave - 20);
                      p.R("Hand.R", 0, 0, -10 + 10 * wave);
                      p.Add("Spine", 0, 0, -4).Add("Head", 0, 8, -10);
                      p.R("UpperArm.L", 10, 0, -20).R("LowerArm.L", -30);
                      return p;
                  })),
        1.0f);

    Put(out, Bake("idleLookAround", 4.0f, loop, Idle(m, 4.0f, 0.4f, [&m](float t) {
                      Pose p = Stand(m, t);
                      // Three eased steps that sum to zero: -55 is reached at 1.0 s and held, +55
                      // at 2.6 s and held, and 0 at 3.7 s. If one amount changes, the others must
                      // still cancel it, or the head ends off centre.
                      float look = -55 * Smooth(Span(t, 0.4f, 1.0f)) + 110 * Smooth(Span(t, 1.8f, 2.6f)) - 55 * Smooth(Span(t, 3.2f, 3.7f));
                      // The look is shared down the body so the neck does not do all the turning:
                      // at 55 degrees the neck adds 11 and the chest 16.5.
                      p.Add("Head", -6, look, 0).Add("Neck", 0, look * 0.2f).Add("Chest", 0, look * 0.3f);
                      p.R("UpperArm.R", -95, 0, 40).R("LowerArm.R", -118).R("Hand.R", 10, 0, -40);
                      return p;
                  })),
        1.0f);

    Put(out, Bake("idleStretch", 4.0f, loop, Idle(m, 4.0f, 0.7f, [&m](float t) {
                      Pose p = Stand(m, t);
                      // One lean to each side, back to back. The first waits until 1.0 s, after
                      // the 0.7 s ramp has brought the arms fully up.
                      float lean = 14 * Bump(Span(t, 1.0f, 2.2f)) - 14 * Bump(Span(t, 2.2f, 3.4f));
                      p.R("UpperArm.L", -172, 0, -12).R("UpperArm.R", -172, 0, 12).R("LowerArm.L", -22).R("LowerArm.R", -22);
                      p.Add("Spine", -4, 0, lean).Add("Chest", -4, 0, lean * 0.6f).Add("Head", -10, 0, lean * 0.3f);
                      p.motion.y = 0.02f;
                      p.R("Foot.L", 22).R("Foot.R", 22);
                      return p;
                  })),
        1.0f);

    Put(out, Bake("idleDance", 4.0f, loop, Idle(m, 4.0f, 0.35f, [&m](float t) {
                      // Two beats to one sway. The 4 s clip holds eight beats and four sways, both
                      // whole numbers.
                      float beat = std::sin(t * kTau / 0.5f), sway = std::sin(t * kTau / 1.0f);
                      Pose p;
                      // The bob runs from -0.09 to -0.01, so the body stays below standing height
                      // and the legs keep some bend to work with.
                      p.motion = vec3(0.03f * sway, -0.05f - 0.04f * beat, 0);
                      // One full turn starting at 2.0 s, after four beats; 360 faces the same way
                      // as 0, so the runner is to the front again from 2.8 s.
                      p.rot["Motion"] = vec3(0, 360 * Smooth(Span(t, 2.0f, 2.8f)), 0);
                      p.R("Hips", 0, 8 * sway, 6 * sway).R("Spine", 6, -4 * sway, -6 * sway).R("Chest", 0, -6 * sway);
                      p.R("Head", 6 * beat, 0, 8 * sway);
                      p.R("UpperArm.L", -60 + 30 * sway, 0, -32).R("UpperArm.R", -60 - 30 * sway, 0, 32);
                      p.R("LowerArm.L", -100).R("LowerArm.R", -100);
                      p.R("UpperLeg.L", 0, 0, -6).R("UpperLeg.R", 0, 0, 6);
                      // Feet are placed after the body's bob is set, at height 0, so that the legs
                      // take up the movement and the soles stay on the ground.
                      PlaceFoot(p, m, "L", 0.04f, 0);
                      PlaceFoot(p, m, "R", -0.04f, 0);
                      return p;
                  })),
        1.0f);

    // The characters' own idles.
    Put(out, Bake("idleSpecialHero", 4.0f, loop, Idle(m, 4.0f, 0.5f, [&m](float t) {
                      Pose p = Stand(m, t);
                      p.R("UpperArm.L", 14, 0, -46).R("UpperArm.R", 14, 0, 46);
                      p.R("LowerArm.L", -96, 60, 0).R("LowerArm.R", -96, -60, 0);
                      p.R("Hand.L", 0, 0, 30).R("Hand.R", 0, 0, -30);
                      // One slow look to both sides over the whole clip, 20 degrees each way, back
                      // at the centre when it ends.
                      p.Add("Spine", -6).Add("Chest", -6).Add("Head", -12, 20 * std::sin(t * kTau / 4.0f));
                      p.R("UpperLeg.L", 0, 0, -12).R("UpperLeg.R", 0, 0, 12);
                      p.motion.y = -0.03f;
                      PlaceFoot(p, m, "L", 0.02f, 0);
                      PlaceFoot(p, m, "R", 0.0f, 0);
                      // The feet roll by the opposite of the thighs' 12 degree spread to bring the
                      // soles flat again. This goes on top of what PlaceFoot leaves, so keep it
                      // after those calls.
                      p.Add("Foot.L", 0, 0, 12).Add("Foot.R", 0, 0, -12);
                      return p;
                  })),
        1.0f);
    // The salute itself is a fixed pose. Idle supplies the gesture by raising it over the first
    // 0.45 s and lowering it from 2.55 s.
    Put(out, Bake("idleSpecialSalute", 3.0f, loop, Idle(m, 3.0f, 0.45f, [&m](float t) {
                      Pose p = Stand(m, t);
                      p.R("UpperArm.R", -62, -30, 72).R("LowerArm.R", -128).R("Hand.R", 0, 0, -20);
                      p.R("UpperArm.L", 0, 0, -4).R("LowerArm.L", -4);
                      p.Add("Spine", -3).Add("Head", -6);
                      return p;
                  })),
        1.0f);
    Put(out, Bake("idleSpecialSpyglass", 4.0f, loop, Idle(m, 4.0f, 0.5f, [&m](float t) {
                      Pose p = Stand(m, t);
                      // A 2 s period gives two full sweeps. At the 40 degree extreme the chest
                      // takes 12 and the head 24.
                      float scan = 40 * std::sin(t * kTau / 4.0f * 2);
                      p.R("UpperArm.R", -98, 0, 36).R("LowerArm.R", -112).R("Hand.R", 10, 0, -50);
                      p.Add("Spine", 10).Add("Chest", 0, scan * 0.3f).Add("Head", -8, scan * 0.6f);
                      p.R("UpperArm.L", 16, 0, -30).R("LowerArm.L", -90, 50);
                      return p;
                  })),
        1.0f);
    Put(out, Bake("idleSpecialKarate", 4.0f, loop, Idle(m, 4.0f, 0.4f, [&m](float t) {
                      Pose p;
                      p.motion.y = -0.12f;
                      p.R("Hips", 0, -20).R("Spine", 4, 10).R("Chest", 0, 10).R("Head", -4, 0);
                      // The three windows do not overlap: right punch to 1.1 s, left from 1.2 to
                      // 1.7 s, kick from 2.1 s. Keep gaps between them, since both punches share
                      // the torso and the kick needs the left leg standing.
                      float punchR = Bump(Span(t, 0.6f, 1.1f)), punchL = Bump(Span(t, 1.2f, 1.7f)), kick = Bump(Span(t, 2.1f, 2.9f));
                      // A punch lifts the upper arm and opens the elbow together: at full reach
                      // the left goes from -60 to -90 and from -110 to -5. The right starts from a
                      // different guard but ends at the same -90 and -5.
                      p.R("UpperArm.L", -60 - 30 * punchL, 0, -18).R("LowerArm.L", -110 + 105 * punchL);
                      p.R("UpperArm.R", -40 - 50 * punchR, 0, 18).R("LowerArm.R", -120 + 115 * punchR);
                      p.R("UpperLeg.L", 0, 0, -8);
                      PlaceFoot(p, m, "L", 0.22f, 0);
                      PlaceFoot(p, m, "R", -0.2f, 0.0f);
                      // Outside the kick the right leg keeps the standing pose from PlaceFoot;
                      // these angles take over only while the kick is under way.
                      if (kick > 0) {
                          // The knee term peaks halfway: 10 at kick = 0, 32.5 at 0.5 and 10 again
                          // at 1, so the leg folds on the way up and is nearly straight at the
                          // top.
                          p.R("UpperLeg.R", -100 * kick, 0, 4).R("LowerLeg.R", 90 * (1 - kick) * kick + 10).R("Foot.R", 30 * kick);
                          p.Add("Spine", -10 * kick);
                      }
                      return p;
                  })),
        1.0f);
    Put(out, Bake("idleSpecialFloat", 4.0f, loop, Idle(m, 4.0f, 0.4f, [&m](float t) {
                      // `f` is back to 0 at 3.4 s, before Idle starts fading at 3.6 s, so the
                      // runner has landed first. Body tilt and leg bend are scaled by `f` and
                      // vanish on the ground.
                      float f = Bump(Span(t, 0.3f, 3.4f)), drift = std::sin(t * kTau / 2.0f);
                      Pose p = Stand(m, t);
                      p.motion.y = 0.5f * f;
                      p.rot["Motion"] = vec3(-8 * f, 10 * drift * f, 4 * drift * f);
                      // The drift has the same sign on both arms, so one rises as the other sinks:
                      // at drift = 1 the left is at -72 and the right at 48.
                      p.R("UpperArm.L", -20, 0, -60 - 12 * drift).R("UpperArm.R", -20, 0, 60 - 12 * drift);
                      p.R("LowerArm.L", -30).R("LowerArm.R", -30);
                      p.R("UpperLeg.L", -20 * f, 0, -8).R("UpperLeg.R", -6 * f, 0, 8).R("LowerLeg.L", 30 * f).R("LowerLeg.R", 20 * f);
                      p.R("Foot.L", 20 * f).R("Foot.R", 20 * f);
                      return p;
                  })),
        1.0f);
    Put(out, Bake("idleSpecialThink", 4.0f, loop, Idle(m, 4.0f, 0.45f, [&m](float t) {
                      Pose p = Stand(m, t);
                      p.R("UpperArm.R", -40, 20, 16).R("LowerArm.R", -138).R("Hand.R", 0, 0, -20);
                      p.R("UpperArm.L", -14, 0, -8).R("LowerArm.L", -92, 62);
                      p.Add("Head", -12, 0, 10);
                      // Clipping the negative half of the sine leaves the foot resting between
                      // taps. The bump lasts 1.6 s, room for four 0.4 s taps that swell and die
                      // away.
                      float tap = std::max(0.0f, std::sin(t * kTau / 0.4f)) * Bump(Span(t, 1.8f, 3.4f));
                      p.Add("Foot.R", -18 * tap);
                      return p;
                  })),
        1.0f);
    Put(out, Bake("idleSpecialSkip", 3.0f, loop, Idle(m, 3.0f, 0.35f, [](float t) {
                      float a = t * kTau / 0.75f;
                      float s = std::sin(a);
                      Pose p;
                      // The absolute value gives two hops per 0.75 s cycle, one for each leg, with
                      // the body down as the legs change over.
                      p.motion.y = 0.14f * std::fabs(std::sin(a));
                      p.R("Spine", 4).R("Head", -4, 0, 6 * s);
                      // Clipping `s` and `-s` at zero lifts one knee at a time: left while the
                      // sine is positive, right while it is negative. Each arm swings against the
                      // leg on its own side.
                      p.R("UpperLeg.L", -55 * std::max(0.0f, s), 0, -4).R("LowerLeg.L", 80 * std::max(0.0f, s));
                      p.R("UpperLeg.R", -55 * std::max(0.0f, -s), 0, 4).R("LowerLeg.R", 80 * std::max(0.0f, -s));
                      p.R("UpperArm.L", 40 * s, 0, -20).R("UpperArm.R", -40 * s, 0, 20).R("LowerArm.L", -60).R("LowerArm.R", -60);
                      return p;
                  })),
        1.0f);

    // Cheers.
    Pose crouch = Stand(m);
    // The body is lowered before the feet are placed, so the knees bend to fit the drop.
    crouch.motion.y = -0.2f;
    crouch.R("Spine", 20).R("UpperArm.L", 30, 0, -14).R("UpperArm.R", 30, 0, 14);
    PlaceFoot(crouch, m, "L", 0.03f, 0);
    PlaceFoot(crouch, m, "R", -0.03f, 0);
    Pose leap;
    leap.motion.y = 0.5f;
    leap.R("Head", -14).R("UpperArm.R", -10, 0, 165).R("LowerArm.R", -30).R("UpperArm.L", -30, 0, -60).R("LowerArm.L", -110);
    leap.R("UpperLeg.L", -40, 0, -6).R("LowerLeg.L", 90).R("UpperLeg.R", -10, 0, 6).R("LowerLeg.R", 100).R("Foot.L", 20).R("Foot.R", 20);
    Pose pump = Stand(m);
    pump.R("UpperArm.R", -20, 0, 60).R("LowerArm.R", -140).R("Head", -8, 0, -6);
    // The crouch serves as both wind-up and landing. Two equal keys in a row hold a pose, here the
    // fist pump from 1.25 to 1.5 s.
    Put(out, Bake("happyJump", 2.0f, once,
                  Timeline({{0, Stand(m)}, {0.25f, crouch}, {0.55f, leap}, {0.9f, crouch}, {1.25f, pump}, {1.5f, pump}, {2.0f, Stand(m)}})),
        1.0f);
    // Idle is used on a clip that plays once, so that the cheer still begins and ends standing.
    Put(out, Bake("happyCheer", 2.0f, once, Idle(m, 2.0f, 0.3f, [&m](float t) {
                      float wave = std::sin(t * kTau / 0.5f);
                      Pose p = Stand(m, t);
                      p.motion.y = 0.05f * std::fabs(wave);
                      p.R("UpperArm.L", -10, 0, -140 - 10 * wave).R("UpperArm.R", -10, 0, 140 - 10 * wave);
                      p.R("LowerArm.L", -20).R("LowerArm.R", -20).Add("Head", -14, 0, 8 * wave);
                      p.R("Foot.L", 20 * std::fabs(wave)).R("Foot.R", 20 * std::fabs(wave));
                      return p;
                  })),
        1.0f);

    // The start of a run: startled, a look back at the guard, and away.
    Pose startle;
    startle.motion.y = 0.24f;
    startle.R("Spine", -8).R("Head", -16, -10);
    startle.R("UpperArm.L", -20, 0, -128).R("UpperArm.R", -20, 0, 128).R("LowerArm.L", -40).R("LowerArm.R", -40);
    startle.R("UpperLeg.L", -30, 0, -8).R("LowerLeg.L", 50).R("UpperLeg.R", -10, 0, 8).R("LowerLeg.R", 40);
    // Copied after the crouch's feet were placed, so the legs and the lowered body carry over and
    // only the upper body is changed below.
    Pose lookBack = crouch;
    // The turn is split over three joints, 36 + 20 + 50 = 106 degrees, enough to see behind.
    lookBack.R("Chest", 0, -36).R("Neck", 0, -20).R("Head", -6, -50);
    lookBack.R("UpperArm.L", -70, 0, -30).R("UpperArm.R", -80, 0, 30).R("LowerArm.L", -100).R("LowerArm.R", -100);
    Pose set = Run(m, 0, RunStyle{0.6f, 0.6f, 34, 0, 90});
    // Both `set` and the last key are at run phase 0, so the blend changes the style but not the
    // stride. The clip ends on the pose the normal run cycle starts from.
    Put(out, Bake("ohNoMenu", 1.6f, once,
                  Timeline({{0, Stand(m)}, {0.16f, startle}, {0.45f, lookBack}, {0.8f, lookBack}, {1.1f, set}, {1.6f, Run(m, 0)}})),
        1.0f);

    // Back from a crash: curled up glowing, bursting open, then reaching for the ground.
    Pose curl = Tuck(m);
    curl.motion.y = 0.3f;
    curl.R("Head", 30);
    Pose burst;
    burst.motion.y = 0.2f;
    burst.R("Head", -16).R("Spine", -8).R("UpperArm.L", -10, 0, -140).R("UpperArm.R", -10, 0, 140);
    burst.R("UpperLeg.L", -6, 0, -24).R("UpperLeg.R", -6, 0, 24).R("LowerLeg.L", 10).R("LowerLeg.R", 10).R("Foot.L", 30).R("Foot.R", 30);
    // Paired keys hold the curl for 0.5 s and the burst for 0.3 s. The end pose is the one
    // fallNormal starts from. At speed 0.85 the 1.8 s take about 2.1 s on screen.
    Put(out, Bake("respawn", 1.8f, once, Timeline({{0, curl}, {0.5f, curl}, {0.8f, burst}, {1.1f, burst}, {1.8f, AirReach(m)}})), 0.85f);
}

} // namespace characters::ClipSets
