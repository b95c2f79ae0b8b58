// The runner's fatal crashes (into a front, knocked back, spun off a side hit) and the catch.
// Each plays once at 3 and holds its last pose while the revive offer waits.
#include <cmath>

#include "run/characters/ClipSets.h"

using namespace engine;

namespace characters::ClipSets {

using namespace ClipAuthoring;
using namespace CharacterPoses;

namespace {

void Put(std::vector<ClipInfo>& out, AnimationClipPtr c, float speed) { out.push_back({std::move(c), speed}); }

// Flat on the back, arms out, one knee up.
Pose LyingBack() {
    Pose p;
    p.rot["Motion"] = vec3(-86, 0, 0);
    p.motion = vec3(0, 0.15f, 0);
    p.R("Neck", -8).R("Head", -6, 24, 0);
    p.R("UpperArm.L", -12, 0, -96).R("UpperArm.R", -20, 0, 88).R("LowerArm.L", -30).R("LowerArm.R", -12);
    p.R("UpperLeg.L", -4, 0, -14).R("LowerLeg.L", 8);
    p.R("UpperLeg.R", -48, 0, 14).R("LowerLeg.R", 84).R("Foot.R", 10);
    return p;
}

// Face down, arms flung forward, feet kicked up.
Pose LyingFront() {
    Pose p;
    p.rot["Motion"] = vec3(86, 150, 0);
    p.motion = vec3(0, 0.16f, 0);
    p.R("Neck", -20).R("Head", -18, 30, 0);
    p.R("UpperArm.L", -150, 0, -30).R("UpperArm.R", -130, 0, 40).R("LowerArm.L", -10).R("LowerArm.R", -25);
    p.R("UpperLeg.L", 6, 0, -10).R("LowerLeg.L", 70).R("UpperLeg.R", 2, 0, 12).R("LowerLeg.R", 40);
    p.R("Foot.L", 40).R("Foot.R", 30);
    return p;
}

// Sat on the ground dazed, legs out in front, head drooping.
Pose SatDazed(const BodyMetrics& m, float t) {
    float wob = std::sin(t * 2 * Mathf::PI / 0.9f);
    Pose p;
    p.motion.y = -(m.hipY - 0.14f);
    p.R("Hips", -12).R("Spine", 6).R("Chest", 4).R("Neck", 14).R("Head", 16 + 4 * wob, 10 * std::cos(t * 7), 8 * wob);
    p.R("UpperLeg.L", -80, 0, -16).R("LowerLeg.L", 12).R("Foot.L", -20);
    p.R("UpperLeg.R", -72, 0, 14).R("LowerLeg.R", 30).R("Foot.R", -14);
    p.R("UpperArm.L", 20, 0, -26).R("UpperArm.R", 24, 0, 26).R("LowerArm.L", -14).R("LowerArm.R", -10);
    return p;
}

} // namespace

void AddRunnerCrashes(std::vector<ClipInfo>& out, const BodyMetrics& m) {
    const WrapMode once = WrapMode::Once;

    // Splat into the front of the obstacle, spread like a star, slide down and sit dazed.
    Pose splat;
    splat.motion = vec3(0, 0.05f, 0.1f);
    splat.R("Spine", -4).R("Neck", -6).R("Head", -8, 26, 0);
    splat.R("UpperArm.L", -24, 0, -142).R("UpperArm.R", -24, 0, 142).R("LowerArm.L", -16).R("LowerArm.R", -16);
    splat.R("UpperLeg.L", -4, 0, -24).R("UpperLeg.R", -4, 0, 24).R("LowerLeg.L", 14).R("LowerLeg.R", 14);
    splat.R("Foot.L", 30).R("Foot.R", 30);
    Pose slid = splat;
    slid.motion = vec3(0, -0.45f, 0.06f);
    slid.R("UpperArm.L", -30, 0, -100).R("UpperArm.R", -30, 0, 100);
    slid.R("UpperLeg.L", -50, 0, -22).R("UpperLeg.R", -50, 0, 22).R("LowerLeg.L", 96).R("LowerLeg.R", 96);
    PoseFn front = Timeline({{0, Run(m, 0)}, {0.1f, splat, 0}, {0.5f, splat}, {1.3f, slid}, {1.8f, SatDazed(m, 0)}});
    Put(out, Bake("dieFront", 3.0f, once, [&m, front](float t) { return t < 1.8f ? front(t) : SatDazed(m, t - 1.8f); }), 3.0f);

    // Knocked back: head snaps, arms fly up, over onto the back with a bounce.
    Pose recoil = Run(m, 0);
    recoil.R("Spine", -24).R("Chest", -10).R("Neck", -16).R("Head", -30);
    recoil.R("UpperArm.L", -115, 0, -26).R("UpperArm.R", -115, 0, 26).R("LowerArm.L", -20).R("LowerArm.R", -20);
    Pose tipping = recoil;
    tipping.rot["Motion"] = vec3(-50, 0, 0);
    tipping.motion = vec3(0, 0.1f, -0.05f);
    tipping.R("UpperLeg.L", -50).R("UpperLeg.R", -30).R("LowerLeg.L", 40).R("LowerLeg.R", 30);
    tipping.R("UpperArm.L", -160, 0, -40).R("UpperArm.R", -160, 0, 40);
    PoseFn back = Timeline({{0, Run(m, 0)}, {0.12f, recoil, 0}, {0.55f, tipping, 0.3f}, {0.95f, LyingBack()}});
    Put(out, Bake("dieBack", 3.0f, once,
                  [back](float t) {
                      Pose p = back(t);
                      p.motion.y += 0.14f * Bump(Span(t, 0.95f, 1.3f));
                      if (t > 1.3f) p.Add("Head", 0, 10 * std::sin((t - 1.3f) * 5), 0);
                      return p;
                  }),
        3.0f);

    // A hit from the side: spun round and down on the face.
    Pose hit = Run(m, 0);
    hit.rot["Motion"] = vec3(0, 30, -18);
    hit.R("Head", 10, -30, 20).R("UpperArm.L", -60, 0, -80).R("UpperArm.R", -40, 0, 110);
    Pose spinning;
    spinning.rot["Motion"] = vec3(45, 110, -6);
    spinning.motion = vec3(0, 0.1f, 0);
    spinning.R("UpperArm.L", -150, 0, -40).R("UpperArm.R", -140, 0, 50).R("UpperLeg.R", 30).R("LowerLeg.R", 60);
    spinning.R("Head", -20, 0, 0);
    PoseFn side = Timeline({{0, Run(m, 0)}, {0.15f, hit, 0}, {0.6f, spinning, 0.3f}, {0.95f, LyingFront()}});
    Put(out, Bake("dieBackScene", 3.0f, once,
                  [side](float t) {
                      Pose p = side(t);
                      p.motion.y += 0.1f * Bump(Span(t, 0.95f, 1.25f));
                      if (t > 1.3f) p.Add("LowerLeg.L", 20 * std::sin((t - 1.3f) * 6)).Add("LowerLeg.R", -20 * std::sin((t - 1.3f) * 6));
                      return p;
                  }),
        3.0f);

    // Caught from behind and lifted: legs still running in the air, then a limp, beaten droop.
    Put(out, Bake("dieCatch", 3.0f, once,
                  [&m](float t) {
                      float held = Smooth(Span(t, 0, 0.25f));
                      RunStyle frantic{1.1f, 0.0f, -6, 0, 60};
                      Pose air = Run(m, t / 0.28f, frantic);
                      air.motion = vec3(0, 0.38f, -0.05f);
                      air.R("UpperArm.L", -118 + 20 * std::sin(t * 17), 0, -34).R("UpperArm.R", -118 - 20 * std::sin(t * 17), 0, 34);
                      air.R("LowerArm.L", -20).R("LowerArm.R", -20);
                      air.R("Neck", -4, 20).R("Head", -10, 38);
                      Pose limp;
                      limp.motion = vec3(0, 0.38f, -0.05f);
                      limp.R("Spine", 10).R("Chest", 8).R("Neck", 20).R("Head", 30, 10);
                      limp.R("UpperArm.L", -30, 0, -20).R("UpperArm.R", -26, 0, 20).R("LowerArm.L", -12).R("LowerArm.R", -12);
                      limp.R("UpperLeg.L", -10, 0, -4).R("UpperLeg.R", 4, 0, 4).R("LowerLeg.L", 24).R("LowerLeg.R", 18);
                      limp.R("Foot.L", 40).R("Foot.R", 40);
                      Pose p = Mix(Run(m, 0), air, held);
                      return Mix(p, limp, Smooth(Span(t, 2.1f, 2.7f)));
                  }),
        3.0f);
}

} // namespace characters::ClipSets
