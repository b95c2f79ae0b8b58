// The guard's clips: a heavy run, jump and fall that copy the runner's, the grab that ends a
// run, the angry idle of the start, and two winded stops for when the runner crashes.
#include <cmath>

#include "run/characters/ClipSets.h"

using namespace engine;

namespace characters::ClipSets {

using namespace ClipAuthoring;
using namespace CharacterPoses;

namespace {
constexpr float kTau = 2 * Mathf::PI;
void Put(std::vector<ClipInfo>& out, AnimationClipPtr c, float speed) { out.push_back({std::move(c), speed}); }
} // namespace

// Appends to `out` without clearing it. The lambdas may hold `m` and the local poses by reference
// because Bake samples them before it returns.
void AddChaser(std::vector<ClipInfo>& out, const BodyMetrics& m) {
    const WrapMode loop = WrapMode::Loop, once = WrapMode::Once;
    // The guard plays at 0.75 (its base speed factor).
    const RunStyle heavy{1.05f, 1.35f, 10, 0.035f, 80};
    // Dividing by the clip length turns seconds into a cycle phase from 0 to 1, so the loop holds
    // exactly one stride cycle. Played at 0.75, the 0.45 s take 0.6 s.
    Put(out, Bake("run", 0.45f, loop, [&](float t) { return Run(m, t / 0.45f, heavy); }), 0.75f);

    // Starts from the run's first frame, so bones not set below keep their running angles. R
    // replaces all three angles of a bone rather than adding to them.
    Pose crouch = Run(m, 0, heavy);
    crouch.motion.y = -0.2f;
    crouch.R("Spine", 22).R("UpperArm.L", 40, 0, -18).R("UpperArm.R", 40, 0, 18);
    // Has to follow the change to motion.y: PlaceFoot works out the knee bend from the lowered
    // hips, and setting the height afterwards would push the soles off the ground.
    PlaceFoot(crouch, m, "L", 0.06f, 0);
    PlaceFoot(crouch, m, "R", -0.06f, 0);
    Pose up;
    up.motion.y = 0.1f;
    up.R("Head", -8).R("UpperArm.L", -30, 0, -110).R("UpperArm.R", -30, 0, 110).R("LowerArm.L", -30).R("LowerArm.R", -30);
    up.R("UpperLeg.L", -70, 0, -6).R("LowerLeg.L", 90).R("UpperLeg.R", -40, 0, 6).R("LowerLeg.R", 100);
    // Begins on the run pose and ends on AirReach, the pose the fall clip starts from, so the
    // clips join without a jump.
    Put(out, Bake("jump", 0.9f, once, Timeline({{0, Run(m, 0, heavy)}, {0.12f, crouch}, {0.45f, up}, {0.9f, AirReach(m)}})), 0.75f);
    Put(out, Bake("fall", 0.5f, once, Timeline({{0, AirReach(m)}, {0.5f, Falling(m, 0)}})), 0.75f);

    // The grab: a lunge with both arms out, then the runner hoisted and shaken.
    Pose lunge;
    lunge.motion.y = -0.12f;
    lunge.R("Spine", 26).R("Chest", 8).R("Head", -20);
    lunge.R("UpperArm.L", -92, 0, -12).R("UpperArm.R", -92, 0, 12).R("LowerArm.L", -12).R("LowerArm.R", -12);
    PlaceFoot(lunge, m, "L", 0.34f, 0);
    PlaceFoot(lunge, m, "R", -0.3f, 0);
    Pose lift;
    lift.R("Spine", -6).R("Chest", -10).R("Head", -16);
    lift.R("UpperArm.L", -138, 0, -14).R("UpperArm.R", -138, 0, 14).R("LowerArm.L", -58).R("LowerArm.R", -58);
    PlaceFoot(lift, m, "L", 0.12f, 0);
    PlaceFoot(lift, m, "R", -0.14f, 0);
    // The last key is at 0.7 s but the clip lasts 1.5 s; Timeline holds the lift for the rest,
    // leaving time for the shaking.
    PoseFn grab = Timeline({{0, Run(m, 0, heavy)}, {0.35f, lunge}, {0.7f, lift}});
    Put(out, Bake("attack", 1.5f, once,
                  [grab](float t) {
                      Pose p = grab(t);
                      // Four shakes a second, faded in from 0.7 to 0.9 s so the lunge stays
                      // steady. At 0.8 s the fade is 0.5 and the sine about 0.95, giving 0.48. At
                      // 1.5 s six full cycles have passed, so the clip ends near the centre.
                      float shake = std::sin(t * kTau * 4) * Smooth(Span(t, 0.7f, 0.9f));
                      p.Add("Chest", 0, 0, 5 * shake).Add("UpperArm.L", 4 * shake).Add("UpperArm.R", -4 * shake);
                      return p;
                  }),
        0.75f);

    // "Stop right there!": fist shaking, other hand on the hip, head wagging.
    Put(out, Bake("idleStart", 2.0f, loop,
                  [&m](float t) {
                      // The periods of 0.25 s and 1 s both divide the 2 s length, giving 8 and 2
                      // whole cycles, so neither motion breaks at the loop seam.
                      float shake = std::sin(t * kTau / 0.25f), wag = std::sin(t * kTau / 1.0f);
                      Pose p = Stand(m, t);
                      p.Add("Spine", 10).Add("Chest", 4, 10).Add("Head", -10, 10 * wag);
                      p.R("UpperArm.R", -100 + 6 * shake, 0, 20).R("LowerArm.R", -70 + 10 * shake);
                      p.R("UpperArm.L", 12, 0, -44).R("LowerArm.L", -96, 60).R("Hand.L", 0, 0, 30);
                      return p;
                  }),
        1.0f);

    Pose winded = Stand(m);
    winded.motion.y = -0.18f;
    winded.R("Spine", 42).R("Chest", 10).R("Neck", -18).R("Head", -20);
    winded.R("UpperArm.L", -36, 0, -14).R("UpperArm.R", -36, 0, 14).R("LowerArm.L", -16).R("LowerArm.R", -16);
    PlaceFoot(winded, m, "L", 0.06f, 0);
    PlaceFoot(winded, m, "R", -0.06f, 0);
    Put(out, Bake("stan", 2.0f, once,
                  [&m, winded](float t) {
                      // Blends out of the run over 0.35 s so the stop does not snap. The run style
                      // repeats the values of `heavy` and must match them for the join to hold.
                      Pose p = Mix(Run(m, 0, RunStyle{1.05f, 1.35f, 10, 0.035f, 80}), winded, Smooth(Span(t, 0, 0.35f)));
                      float pant = std::sin(t * kTau / 0.4f);
                      p.Add("Chest", 4 * pant).Add("Head", -3 * pant);
                      return p;
                  }),
        0.75f);
    Put(out, Bake("stanAngry", 2.0f, once,
                  [&m](float t) {
                      float shake = std::sin(t * kTau / 0.2f) * Smooth(Span(t, 0.3f, 0.5f));
                      // One stomp between 0.2 and 0.55 s: the leg is highest at 0.375 s, with the
                      // thigh at -50 and the knee at 70, and is down again outside that span.
                      float stomp = Bump(Span(t, 0.2f, 0.55f));
                      Pose p = Stand(m, t);
                      p.Add("Spine", 8).Add("Head", -14, 12 * shake);
                      p.R("UpperArm.L", -64, 0, -40).R("UpperArm.R", -64, 0, 40);
                      p.R("LowerArm.L", -110 + 8 * shake).R("LowerArm.R", -110 - 8 * shake);
                      p.R("UpperLeg.R", -50 * stomp, 0, 4).R("LowerLeg.R", 70 * stomp);
                      p.motion.y = -0.03f;
                      // The whole angry pose, stomp included, is weighted in. It reaches full
                      // weight at 0.3 s, before the stomp peaks.
                      return Mix(Run(m, 0, RunStyle{1.05f, 1.35f, 10, 0.035f, 80}), p, Smooth(Span(t, 0, 0.3f)));
                  }),
        0.75f);
}

} // namespace characters::ClipSets
